/*
 * Runs the Node validator script on a file, collects everything it prints, and picks the error,
 * warning and drawing counts out of that text.
 */
#include "support/gltf_validate.h"

#include <sys/wait.h>

#include <cstdio>

GltfReport RunGltfValidator(const std::string& Path)
{
  GltfReport r;
  const std::string script = std::string(VXM_REPO_DIR) + "/tools/node/validate.mjs";
  const std::string cmd = "node '" + script + "' '" + Path + "' 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    r.Output = "cannot start: " + cmd;
    return r;
  }
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
    r.Output.append(buf, n);
  const int status = pclose(p);
  // A process ended by a signal has no exit code and gives -1.
  r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::size_t head = r.Output.find(": ");
  const std::size_t counts = r.Output.find("draw calls ");
  if (head == std::string::npos || counts == std::string::npos) {
    r.Output += "\n(no counts: is the validator installed? run tools/deps.sh)";
    return r;
  }
  int hints = 0, infos = 0;
  // Ran needs all 4 numbers of the first line and all 3 of the second, so a partly matching output
  // does not pass as a result.
  r.Ran = std::sscanf(r.Output.c_str() + head, ": %d errors, %d warnings, %d infos, %d hints", &r.Errors, &r.Warnings,
                      &infos, &hints) == 4 &&
          std::sscanf(r.Output.c_str() + counts, "draw calls %d, vertices %d, triangles %d", &r.DrawCalls, &r.Vertices,
                      &r.Triangles) == 3;
  return r;
}
