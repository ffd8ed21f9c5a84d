// `zal script`: what zal does with a conversation script besides checking
// it, one subcommand each.
#include "script_commands.h"

namespace zal {

Command add_script(CLI::App &zal) {
    CLI::App *script = zal.add_subcommand("script", "Show a conversation script's pages and links as a graph");
    script->require_subcommand(1);
    const ScriptAction graph = add_script_graph(*script);
    return {script, [graph] { return graph().value_or(kExitUsage); }};
}

}  // namespace zal
