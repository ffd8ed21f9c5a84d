// zal: one command, a subcommand per job. Parsing and help come from CLI11;
// the subcommands hand back what to run.
#include "command_names.h"
#include "commands.h"
#include "zal_version.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// --version after any subcommand prints what it prints after zal, before the
// subcommand's required arguments are missed.
void add_version_flags(CLI::App &app) {
    for (CLI::App *sub : app.get_subcommands([](CLI::App *s) { return !s->get_name().empty(); })) {
        sub->set_version_flag("--version", "zal " ZAL_VERSION);
        add_version_flags(*sub);
    }
}

}  // namespace

int main(int argc, char **argv) {
    CLI::App app{"Zal content pipeline: check conversation scripts, resize and inspect maps.", "zal"};
    app.set_version_flag("--version", "zal " ZAL_VERSION);
    app.require_subcommand(1);
    app.fallthrough(false);

    std::vector<zal::Command> commands;
    commands.push_back(zal::add_check(app));
    commands.push_back(zal::add_map(app));
    commands.push_back(zal::add_recover(app));
    commands.push_back(zal::add_resize(app));
    commands.push_back(zal::add_lsp(app));
    commands.push_back(zal::add_script(app));

    std::string topic;
    CLI::App *help = app.add_subcommand("help", "Show the help of zal or of one subcommand");
    help->add_option("command", topic, "The subcommand to explain");
    add_version_flags(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        // CLI11 would say only that a subcommand is required.
        if (const std::string mistyped = zal::mistyped_command(app); !mistyped.empty() && e.get_exit_code() != 0) {
            std::fprintf(stderr, "zal: error: %s\n", mistyped.c_str());
            return zal::kExitUsage;
        }
        const int status = app.exit(e);
        return status == 0 ? zal::kExitOk : zal::kExitUsage;
    }

    if (help->parsed()) {
        // help() follows the parsed subcommand ("help" itself), so ask the formatter.
        if (topic.empty()) {
            std::fputs(app.get_formatter()->make_help(&app, "zal", CLI::AppFormatMode::Normal).c_str(), stdout);
            return zal::kExitOk;
        }
        for (CLI::App *sub : app.get_subcommands({})) {
            if (sub->get_name() == topic) {
                std::fputs(sub->help("zal").c_str(), stdout);
                return zal::kExitOk;
            }
        }
        std::fprintf(stderr, "zal: error: %s\n", zal::unknown_command(app, topic).c_str());
        return zal::kExitUsage;
    }
    for (const zal::Command &command : commands)
        if (command.app->parsed()) return command.run();
    return zal::kExitUsage;
}
