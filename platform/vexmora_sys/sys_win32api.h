// The Windows directory, as the engine's system library gives it on this host.
#pragma once

// The Windows directory as a new zero-terminated buffer, which the caller frees with vxm_SysFreeInfoFunc.
// On this host it is the value of the environment variable VXM_WINDOWS_DIR, or "." when that is unset
// or empty, so that the fonts folder ("<dir>\FONTS\") is a folder of the host's choice. The text is
// returned as it stands: backslashes become the host's separator only when a file is opened.
// Null when memory runs out.
char* vxm_SysWin32ApiAllocWindowsDir();
