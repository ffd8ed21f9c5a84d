# Writes a conversation script for timing pagelint: PAGES pages of
# LINKS links each (set with -v), most of them valid, in every link form:
# whole names, leading parts, other letter cases, "exit" and random pages,
# with one link in a thousand leading nowhere.
#   awk -v pages=100000 -v links=10 -f make_script.awk > script.txt
function name(i) { return sprintf("room_%06d_keeper", i) }
function target(i, k,    n) {
    n = name((i * 7919 + k * 104729) % pages)
    if (k % 5 == 1) return toupper(n)
    if (k % 5 == 2) return substr(n, 1, 11)
    return n
}
BEGIN {
    split("[goto=\" [linkto=\" [nextpage=\" [append=\"", tags, " ")
    for (i = 0; i < pages; i++) {
        printf "[page=\"%s\"]\n", name(i)
        printf "The keeper of room %d looks up from the ledger.\n", i
        for (k = 0; k < links; k++) {
            tag = tags[k % 4 + 1]
            if ((i * links + k) % 1000 == 998) t = "nowhere_" i
            else if (k == 7) t = "Exit"
            else t = target(i, k)
            if (k == 9) printf "  \"Surprise me.\" random_page=\"%s\"\n", t
            else printf "  \"Tell me about %d.\" %s%s\"] and more\n", k, tag, t
        }
        print "[endpage]"
    }
}
