// The zal subcommands: each adds itself to the command line and returns the
// action that runs it once the line is parsed.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace zal {

// Runs a parsed subcommand; its result is the process's exit status.
using Action = std::function<int()>;

// A subcommand as added to the command line: `add_NAME(CLI::App& zal)`
// declares its options on a new subcommand of `zal` and returns it with the
// action that runs it.
struct Command {
    CLI::App *app;
    Action run;
};

// zal check: the script checker (check_command.cpp).
Command add_check(CLI::App &zal);

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// `zal map info` and `zal map preview`.
Command add_map(CLI::App &zal);
// `zal recover` and `zal resize`.
Command add_recover(CLI::App &zal);
Command add_resize(CLI::App &zal);
Command add_lsp(CLI::App &zal);
// `zal script graph`.
Command add_script(CLI::App &zal);

}  // namespace zal
