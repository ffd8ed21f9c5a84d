#!/bin/sh
# Checks the conversation scripts in the folders or files given (scripts/ when
# none): prints the findings for the build log, writes the SARIF log for the
# code-scanning upload (to $ZAL_SARIF, zal-check.sarif by default), and exits
# non-zero when a script has errors or cannot be read, which fails the build.
# Add --werror to fail on warnings too.
set -u
[ "$#" -eq 0 ] && set -- scripts/
zal="${ZAL:-zal}"
"$zal" check --format=sarif "$@" > "${ZAL_SARIF:-zal-check.sarif}"
logged=$?
"$zal" check "$@"
status=$?
[ "$status" -ne 0 ] && exit "$status"
exit "$logged"
