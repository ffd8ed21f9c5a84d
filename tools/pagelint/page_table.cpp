// The page table: collected names folded to lower case, sorted and packed in
// one block, a hash table that holds the leading bytes of each name for the
// common lookup of a declared name, and the names' first 16 bytes in one
// small array for the search of a leading part. Lookups come in batches whose
// memory reads are started ahead of use.
#include "page_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pagelint {

namespace {

constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;

// Up to eight bytes of text from position i as one word, the bytes past the
// end of text zero. A text of eight bytes or more gives its tail from its
// last eight bytes, shifted.
std::uint64_t word_at(std::string_view text, std::size_t i) {
    std::uint64_t word = 0;
    const std::size_t left = text.size() - i;
    if (left >= 8) {
        std::memcpy(&word, text.data() + i, 8);
    } else if (text.size() >= 8) {
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        word >>= 8 * (8 - left);
    } else {
        for (std::size_t k = 0; k < left; ++k) word |= std::uint64_t{static_cast<unsigned char>(text[i + k])} << 8 * k;
    }
    return word;
}

// The eight bytes of a word with A to Z folded to lower case.
std::uint64_t fold_word(std::uint64_t word) {
    const std::uint64_t low = word & ~highs;                     // each byte's low seven bits
    const std::uint64_t from_a = low + ones * (0x80 - 'A');      // high bit set from 'A' on
    const std::uint64_t past_z = low + ones * (0x80 - 'Z' - 1);  // high bit set past 'Z'
    return word | (from_a & ~past_z & ~word & highs) >> 2;
}

using detail::Key;
using detail::key_size;
using detail::Slot;

Key key_of(std::string_view text) {
    Key key{};
    for (std::size_t k = 0; k < key_size / 8 && 8 * k < text.size(); ++k)
        key.words[k] = fold_word(word_at(text, 8 * k));
    if (text.size() < key_size) key.words[text.size() / 8] |= std::uint64_t{'\n'} << 8 * (text.size() % 8);
    return key;
}

// Hash of a text as folded, from its key and the bytes past the key; names
// in the table are folded already.
std::uint64_t hash(const Key &key, std::string_view text) {
    std::uint64_t h = text.size();
    for (const std::uint64_t word : key.words) {
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    for (std::size_t i = key_size; i < text.size(); i += 8) {
        h = (h ^ fold_word(word_at(text, i))) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    // Every bit of the words reaches the low bits that pick the slot.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Whether the bytes of text past its key, folded, are those of the name of
// the table that begins at `at`, followed by the line end after every name.
bool rest_at(std::string_view names, std::string_view text, std::uint64_t at) {
    if (at + text.size() >= names.size() || names[at + text.size()] != '\n') return false;
    const std::string_view name = names.substr(at, text.size());
    for (std::size_t i = key_size; i < text.size(); i += 8)
        if (fold_word(word_at(text, i)) != word_at(name, i)) return false;
    return true;
}

// The first 16 bytes of a name as folded, as one number padded with zeros.
// Ordered like the folded names themselves (a name below another never has
// a greater head), these let a lookup narrow its search in one small array
// before it compares whole names.
// A comparison of two heads takes no branch.
using Head = unsigned __int128;

Head head(std::string_view name) {
    Head value = 0;
    for (std::size_t i = 0; i < 16; ++i)
        value = value << 8 | (i < name.size() ? static_cast<unsigned char>(fold(name[i])) : 0u);
    return value;
}

// The last head of each full group of `group` heads: a small array that
// stays in the cache, searched first to pick the group a key falls in.
constexpr std::size_t group = 4;

// Open addressing over the names: each slot holds the name's index + 1 (0
// when empty) in the low 40 bits of its tag and a part of the name's hash
// above, then the name's key.
constexpr int place_bits = 40;
constexpr std::uint64_t place_mask = (std::uint64_t{1} << place_bits) - 1;
constexpr std::size_t no_name = PageTable::npos;

std::uint64_t check_of(std::uint64_t h) { return h >> place_bits; }

// The index of the name that target is (with the given key and hash), or
// no_name. The table comes as plain spans, so that its addresses stay in
// registers across the caller's stores; starts, where each name begins in
// names, is read only for names longer than a key.
std::size_t name_index(std::span<const Slot> slots, std::span<const std::uint64_t> starts, std::string_view names,
                       std::string_view target, const Key &key, std::uint64_t h) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot &slot = slots[i];
        if (slot.tag == 0) return no_name;
        const std::size_t index = (slot.tag & place_mask) - 1;
        if (slot.tag >> place_bits == check_of(h) && slot.key == key &&
            (target.size() < key_size || rest_at(names, target, starts[index])))
            return index;
    }
}

}  // namespace

bool leads(std::string_view a, std::string_view b) {
    return a.size() <= b.size() && same_folded(a, b.substr(0, a.size()));
}

void PageTable::move_lines(std::int64_t after, std::int64_t by) {
    const auto move = [&](Declaration &d) {
        if (d.line > after) d.line += by;
    };
    for (Declaration &d : first_) move(d);
    for (Repeat &r : repeats_) {
        move(r.again);
        move(r.first);
    }
}

// Names are distinct here, so no run of equal hashes grows with repeats.
void PageTable::index_names() {
    std::size_t size = 2;
    while (size < 2 * this->size()) size *= 2;
    slots_.assign(size, Slot{});
    for (std::size_t n = 0; n < this->size(); ++n) put_slot(n);
}

void PageTable::put_slot(std::size_t n) {
    const std::string_view name = this->name(n);
    const Key key = key_of(name);
    const std::uint64_t h = hash(key, name);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i].tag != 0) i = (i + 1) & mask;
    slots_[i] = Slot{check_of(h) << place_bits | (n + 1), key};
}

// Empties the slot of name n and moves back into it each later slot of the
// same run that a lookup would no longer reach past the gap.
void PageTable::erase_slot(std::size_t n) {
    const std::size_t mask = slots_.size() - 1;
    const std::string_view name = this->name(n);
    std::size_t gap = hash(key_of(name), name) & mask;
    while ((slots_[gap].tag & place_mask) != n + 1) gap = (gap + 1) & mask;
    for (std::size_t j = (gap + 1) & mask; slots_[j].tag != 0; j = (j + 1) & mask) {
        const std::size_t home = hash(slots_[j].key, this->name((slots_[j].tag & place_mask) - 1)) & mask;
        const bool reached = gap <= j ? gap < home && home <= j : gap < home || home <= j;
        if (reached) continue;
        slots_[gap] = slots_[j];
        gap = j;
    }
    slots_[gap] = Slot{};
}

// A rename, or a page declared or removed, changes one name of many: the
// names are packed again around it in one pass, without the sort and the
// hashing of every name that make the table whole (a names edit from 1.0-2.2
// to 0.8-1.7 x a link edit, bench/README.md).
bool PageTable::replace_names(std::span<const std::size_t> out, std::span<const Declaration> in, std::int64_t after,
                              std::int64_t by, Moves &moves) {
    if (!keep_ || slots_.empty()) return false;
    for (const std::size_t n : out)
        for (const Repeat &repeat : repeats_)
            if (same_folded(repeat.first.name, name(n))) return false;
    struct Put {
        std::string folded;
        std::size_t at;  // in `in`
    };
    std::vector<Put> puts;
    puts.reserve(in.size());
    for (std::size_t k = 0; k < in.size(); ++k) {
        const std::size_t whole = whole_name(in[k].name);
        if (whole != no_name && !std::binary_search(out.begin(), out.end(), whole)) return false;
        puts.push_back({pagelint::folded(in[k].name), k});
    }
    std::sort(puts.begin(), puts.end(), [](const Put &a, const Put &b) { return a.folded < b.folded; });
    for (std::size_t k = 1; k < puts.size(); ++k)
        if (puts[k].folded == puts[k - 1].folded) return false;
    std::size_t grown = 0;
    for (const Put &put : puts) grown += put.folded.size() + 1;
    if (text_.size() + grown >= place_mask) throw PageIndexFull{};

    move_lines(after, by);
    for (const std::size_t n : out) erase_slot(n);
    // The exact bytes of the names put in join the others; the views of the
    // declarations follow them if the block moved.
    const char *const was = raw_.data();
    const std::size_t raw_end = raw_.size();
    for (const Declaration &d : in) raw_.append(d.name);
    if (raw_.data() != was) {
        const auto rebase = [&](Declaration &d) {
            d.name = std::string_view(raw_.data() + (d.name.data() - was), d.name.size());
        };
        for (Declaration &d : first_) rebase(d);
        for (Repeat &repeat : repeats_) {
            rebase(repeat.again);
            rebase(repeat.first);
        }
    }
    std::vector<std::size_t> raw_at(in.size());
    for (std::size_t k = 0, at = raw_end; k < in.size(); at += in[k++].name.size()) raw_at[k] = at;

    const std::size_t count = size() - out.size() + puts.size();
    std::string text;
    text.reserve(text_.size() + grown);
    std::vector<std::uint64_t> starts;
    std::vector<Declaration> first;
    std::vector<Head> heads;
    starts.reserve(count);
    first.reserve(count);
    heads.reserve(count);
    moves.moved_to.assign(size(), no_name);
    moves.put_in.clear();
    const auto pack = [&](std::string_view folded, const Declaration &d, Head h) {
        starts.push_back(text.size());
        text.append(folded).push_back('\n');
        first.push_back(d);
        heads.push_back(h);
    };
    for (std::size_t i = 0, k = 0, o = 0; i < size() || k < puts.size();) {
        if (o < out.size() && out[o] == i) {
            ++o;
            ++i;
        } else if (k < puts.size() && (i == size() || puts[k].folded < name(i))) {
            Declaration d = in[puts[k].at];
            d.name = std::string_view(raw_).substr(raw_at[puts[k].at], d.name.size());
            moves.put_in.push_back(starts.size());
            pack(puts[k].folded, d, head(puts[k].folded));
            ++k;
        } else {
            moves.moved_to[i] = starts.size();
            pack(name(i), first_[i], heads_[i]);
            ++i;
        }
    }
    text_ = std::move(text);
    starts_ = std::move(starts);
    first_ = std::move(first);
    heads_ = std::move(heads);
    find_group_ends();
    if (2 * size() > slots_.size()) {
        index_names();
    } else {
        for (Slot &slot : slots_)
            if (slot.tag != 0) slot.tag = (slot.tag & ~place_mask) | (moves.moved_to[(slot.tag & place_mask) - 1] + 1);
        for (const std::size_t n : moves.put_in) put_slot(n);
    }
    find_ends();
    return true;
}

// Index of the first name not below key, given that every name before
// `from` is below it: gallops forward, as the answer is nearly always close.
std::size_t PageTable::first_name_not_below(std::size_t from, std::string_view key) const {
    std::size_t low = from;   // names before low are below key
    std::size_t high = from;  // next name to test
    for (std::size_t step = 1; high < size() && name(high) < key; step *= 2) {
        low = high + 1;
        high = low + step;
    }
    high = std::min(high, size());
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (name(mid) < key)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// The names a folded key leads, if any, follow one another in the sorted
// table from the first name not below the key. A name whose head is below
// the key's is below the key, so each search looks for the first name whose
// head is not below, then goes on from there comparing whole names. The
// searches of a batch run in step, so that their reads overlap.
void PageTable::find_leading_parts(std::span<const std::string_view> targets, std::span<const std::size_t> which,
                                   std::span<char> accepted) const {
    const std::size_t count = heads_.size();
    if (count == 0) return;
    std::vector<Head> &keys = lookups_.heads;
    std::vector<std::size_t> &from = lookups_.from;
    keys.resize(which.size());
    from.assign(which.size(), 0);
    for (std::size_t j = 0; j < which.size(); ++j) keys[j] = head(targets[which[j]]);
    // The first group whose last head is not below the key, halving every
    // search's range each round; the key is in it or in the last group.
    if (const std::size_t groups = group_ends_.size(); groups > 0) {
        for (std::size_t left = groups; left > 1;) {
            const std::size_t half = left / 2;
            left -= half;
            for (std::size_t j = 0; j < which.size(); ++j) from[j] += group_ends_[from[j] + half] < keys[j] ? half : 0;
        }
        for (std::size_t j = 0; j < which.size(); ++j) {
            from[j] = group * (from[j] + (group_ends_[from[j]] < keys[j]));
            __builtin_prefetch(&heads_[std::min(from[j], count - 1)]);
        }
    }
    // A key of up to 16 bytes leads a name exactly when it leads the first
    // head not below it (names and targets hold no NUL): the heads that begin
    // with the key follow one another from the key's own head on, and a head
    // that begins with such a key belongs to a name at least as long. Other
    // keys go on to compare whole names.
    std::vector<std::size_t> &slow = lookups_.slow;
    slow.clear();
    for (std::size_t j = 0; j < which.size(); ++j) {
        while (from[j] < count && heads_[from[j]] < keys[j]) ++from[j];
        const std::string_view target = targets[which[j]];
        if (!target.empty() && target.size() <= sizeof(Head)) {
            const int unused = 8 * static_cast<int>(sizeof(Head) - target.size());
            accepted[which[j]] = from[j] < count && (heads_[from[j]] ^ keys[j]) >> unused == 0;
        } else if (from[j] < count) {
            __builtin_prefetch(&starts_[from[j]]);
            slow.push_back(j);
        }
    }
    for (const std::size_t j : slow) __builtin_prefetch(text_.data() + starts_[from[j]]);
    std::string &key = lookups_.key;
    for (const std::size_t j : slow) {
        fold_into(key, targets[which[j]]);
        const std::size_t first = first_name_not_below(from[j], key);
        accepted[which[j]] = first < count && name(first).starts_with(key);
    }
}

void PageTable::find_pages(std::span<const std::string_view> targets, std::span<char> accepted,
                           std::span<std::size_t> found) const {
    // Each lookup fetches its home slot `ahead` lookups before it runs, so
    // that it finds the slot in the cache instead of waiting for it.
    constexpr std::size_t ahead = 16;
    std::vector<Key> &keys = lookups_.keys;
    std::vector<std::uint64_t> &hashes = lookups_.hashes;
    keys.resize(targets.size());
    hashes.resize(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        keys[i] = key_of(targets[i]);
        hashes[i] = hash(keys[i], targets[i]);
    }
    std::vector<std::size_t> &parts = lookups_.parts;  // the targets that may be leading parts of names
    parts.clear();
    const std::span<const Slot> slots = slots_;
    const std::string_view names = text_;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i + ahead < targets.size() && !slots.empty()) __builtin_prefetch(&slots[hashes[i + ahead] & mask]);
        const std::size_t n =
            slots.empty() ? no_name : name_index(slots, starts_, names, targets[i], keys[i], hashes[i]);
        if (!found.empty()) found[i] = n;
        accepted[i] = leads(targets[i], "exit") || n != no_name;
        if (!accepted[i]) parts.push_back(i);
    }
    find_leading_parts(targets, parts, accepted);
}

// The names that begin with the folded target follow one another from the
// first name not below it. Both ends are searched in the heads first: a
// name whose head is below the key's is below the key, and for a key of up
// to 16 bytes the names it leads are exactly those whose heads begin with
// it.
std::pair<std::size_t, std::size_t> PageTable::leading_range(std::string_view target) const {
    if (target.empty()) return {0, size()};
    // A whole name, the usual target, begins its own range, which seldom
    // holds more: the end is galloped to from there.
    if (const std::size_t n = whole_name(target); n != no_name) return leading_range_of(n);
    return leading_part_range(target);
}

std::size_t PageTable::whole_name(std::string_view target) const {
    if (slots_.empty()) return no_name;
    const Key key = key_of(target);
    return name_index(slots_, starts_, text_, target, key, hash(key, target));
}

std::pair<std::size_t, std::size_t> PageTable::link_reach(std::string_view target) const {
    return link_reach(target, whole_name(target));
}

std::pair<std::size_t, std::size_t> PageTable::link_reach(std::string_view target, std::size_t whole) const {
    if (leads(target, "exit")) return {0, 0};
    if (whole != no_name) return {whole, whole + 1};
    return leading_part_range(target);
}

std::pair<std::size_t, std::size_t> PageTable::leading_part_range(std::string_view target) const {
    if (slots_.empty()) return {0, 0};
    const Head key_head = head(target);
    const std::size_t from =
        static_cast<std::size_t>(std::lower_bound(heads_.begin(), heads_.end(), key_head) - heads_.begin());
    if (target.size() <= sizeof(Head)) {
        const int unused = 8 * static_cast<int>(sizeof(Head) - target.size());
        const Head highest = unused == 0 ? key_head : key_head | ((Head{1} << unused) - 1);
        const auto to = std::upper_bound(heads_.begin() + static_cast<std::ptrdiff_t>(from), heads_.end(), highest);
        return {from, static_cast<std::size_t>(to - heads_.begin())};
    }
    // A longer key leads only names of its own head.
    const auto same_head = std::upper_bound(heads_.begin() + static_cast<std::ptrdiff_t>(from), heads_.end(), key_head);
    const std::string key = pagelint::folded(target);
    const std::size_t first = first_name_not_below(from, key);
    const std::size_t high = std::max(first, static_cast<std::size_t>(same_head - heads_.begin()));
    return {first, end_of_leading(first, high, key)};
}

std::size_t PageTable::end_of_leading(std::size_t low, std::size_t high, std::string_view part) const {
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (name(mid).starts_with(part))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::pair<std::size_t, std::size_t> PageTable::leading_range_of(std::size_t n) const {
    if (!ends_.empty()) return {n, ends_[n]};
    const std::string_view whole = name(n);
    std::size_t low = n + 1, high = n + 1;  // names before low begin with whole
    for (std::size_t step = 1; high < size() && name(high).starts_with(whole); step *= 2) {
        low = high + 1;
        high = low + step;
    }
    high = std::min(high, size());
    return {n, end_of_leading(low, high, whole)};
}

void PageTable::add(const Declaration &declaration) {
    const std::string_view name = declaration.name;
    try {
        if (text_.size() + name.size() >= place_mask) throw std::bad_alloc();
        const std::size_t start = text_.size();
        starts_.push_back(start);
        if (keep_) {
            added_.push_back({raw_.size(), declaration});
            raw_.append(name);
        }
        text_.append(name).push_back('\n');
        for (char &c : std::span(text_).subspan(start)) c = fold(c);
    } catch (const std::bad_alloc &) {
        throw PageIndexFull{};
    }
}

void PageTable::sort() {
    try {
        build();
    } catch (const std::bad_alloc &) {
        throw PageIndexFull{};
    }
}

// Sorts by head first, whole names only where heads tie, then by line, and
// packs each distinct name again in that order, once; the later declarations
// of a name become repeats. Plain string order compares bytes as unsigned
// values, the same order the lookup searches in.
void PageTable::build() {
    // Its own memory, given back before the hash table is made: on a large
    // script a kept copy would raise the peak by as much.
    struct Entry {
        Head head;
        std::size_t name;
    };
    const std::size_t added = starts_.size();
    std::vector<Entry> order;
    order.reserve(added);
    for (std::size_t n = 0; n < added; ++n) order.push_back({head(name(n)), n});
    std::sort(order.begin(), order.end(), [&](const Entry &a, const Entry &b) {
        if (a.head != b.head) return a.head < b.head;
        if (const auto c = name(a.name).compare(name(b.name)); c != 0) return c < 0;
        return a.name < b.name;  // added in line order
    });
    std::string text;
    text.reserve(text_.size());
    std::vector<std::uint64_t> starts;
    first_.clear();
    heads_.clear();
    const auto declaration = [&](std::size_t n) {
        Declaration d = added_[n].declaration;
        d.name = std::string_view(raw_).substr(added_[n].raw, d.name.size());
        return d;
    };
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Entry &entry = order[k];
        if (k > 0 && entry.head == order[k - 1].head && name(entry.name) == name(order[k - 1].name)) {
            if (keep_) repeats_.push_back({declaration(entry.name), first_.back()});
            continue;
        }
        starts.push_back(text.size());
        text.append(name(entry.name)).push_back('\n');
        if (keep_) first_.push_back(declaration(entry.name));
        heads_.push_back(entry.head);
    }
    added_.clear();
    std::sort(repeats_.begin(), repeats_.end(),
              [](const Repeat &a, const Repeat &b) { return a.again.line < b.again.line; });
    text_ = std::move(text);
    starts_ = std::move(starts);
    std::vector<Entry>().swap(order);
    find_group_ends();
    index_names();
    if (keep_) find_ends();
}

void PageTable::find_group_ends() {
    group_ends_.clear();
    group_ends_.reserve(heads_.size() / group);
    for (std::size_t i = group - 1; i < heads_.size(); i += group) group_ends_.push_back(heads_[i]);
}

void PageTable::reset(bool keep_declarations) {
    keep_ = keep_declarations;
    text_.clear();
    starts_.clear();
    added_.clear();
    raw_.clear();
    first_.clear();
    ends_.clear();
    repeats_.clear();
    heads_.clear();
    group_ends_.clear();
    slots_.clear();
}

// The names that begin with a name follow it; those open at name k are a
// chain of leading parts of one another, held on a stack, each closed by
// the first later name it does not lead.
void PageTable::find_ends() {
    ends_.assign(size(), size());
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < size(); ++k) {
        while (!open.empty() && !name(k).starts_with(name(open.back()))) {
            ends_[open.back()] = k;
            open.pop_back();
        }
        open.push_back(k);
    }
}

}  // namespace pagelint
