// Runs a helper process, this benchmark itself in another mode or a tool, and waits for it.
#pragma once

#include <string>
#include <vector>

// Runs arguments[0] (looked up on PATH) with the rest as its arguments and extraEnvironment
// ("NAME=value") ahead of this process's environment. Its standard output and error go to
// `outputPath`. Returns its exit status, or -1 when it could not be started or did not exit.
int runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
               const std::string& outputPath);
