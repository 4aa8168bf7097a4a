// Running the Khronos glTF validator (tools/node, installed by tools/deps.sh) on a written file.
#pragma once
#include <string>

struct GltfReport {
  bool Ran = false;  // the validator ran and gave its counts
  int ExitCode = -1; // 0 when the file has no errors
  int Errors = -1, Warnings = -1, DrawCalls = -1, Vertices = -1, Triangles = -1;
  std::string Output; // everything the validator printed
};

// Validates Path; Ran is false (and Output says why) when node or the validator cannot be run.
GltfReport RunGltfValidator(const std::string& Path);
