#pragma once

// Writes small shared-MIME-info caches (version 1.2, big-endian) for the
// tests: one made-up type, application/x-ovel-probe, reachable through every
// list Qt reads, and the offsets of the parts so that a test can damage
// them. Written here from the format's description, independently of the
// checker.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mtest {

using Bytes = std::vector<unsigned char>;

inline constexpr const char *ProbeType = "application/x-ovel-probe";
inline constexpr const char *ProbeComment = "Ovel probe file";
// File contents that the probe type's magic rule recognises.
inline constexpr const char *ProbeMagic = "OVELMAGIC";

struct Cache
{
    Bytes bytes;
    // Where things are: "header" fields by list name, "treeRoot" (the first
    // root node), "match" (the magic match), "matchlet" and "childMatchlet".
    std::map<std::string, std::uint32_t> at;
};

class Writer
{
public:
    Bytes out;
    std::vector<std::pair<std::size_t, std::string>> stringRefs;

    std::size_t word(std::uint32_t v)
    {
        const std::size_t at = out.size();
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<unsigned char>(v >> shift));
        return at;
    }
    // A word to be filled with the offset of text, written after everything.
    void string(const std::string &text) { stringRefs.emplace_back(word(0), text); }
    void set(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
    }
    std::uint32_t here() const { return static_cast<std::uint32_t>(out.size()); }
    void finish()
    {
        std::map<std::string, std::uint32_t> placed;
        for (const auto &[at, text] : stringRefs) {
            auto found = placed.find(text);
            if (found == placed.end()) {
                found = placed.emplace(text, here()).first;
                out.insert(out.end(), text.begin(), text.end());
                out.push_back(0);
            }
            set(at, found->second);
        }
        // No padding after the strings: every byte up to the last null counts.
    }
};

inline Cache probeCache()
{
    Writer w;
    Cache cache;
    w.out = {0, 1, 0, 2};
    const char *lists[] = {"alias", "parent", "literal", "tree", "glob", "magic", "namespace", "icons", "generic"};
    std::map<std::string, std::size_t> header;
    for (const char *name : lists) {
        cache.at[name] = w.here();
        header[name] = w.word(0);
    }

    w.set(header["alias"], w.here());
    w.word(1);
    w.string("application/x-ovel-alias");
    w.string(ProbeType);

    w.set(header["parent"], w.here());
    w.word(1);
    w.string(ProbeType);
    const std::size_t parentsRef = w.word(0);
    w.set(parentsRef, w.here());
    w.word(1);
    w.string("text/plain");

    w.set(header["literal"], w.here());
    w.word(1);
    w.string("OVELPROBE");
    w.string(ProbeType);
    w.word(50);

    w.set(header["glob"], w.here());
    w.word(1);
    w.string("*.ovelprobe");
    w.string(ProbeType);
    w.word(50);

    // "*.ovelx" as a reversed chain x, l, e, v, o, '.', then a leaf.
    w.set(header["tree"], w.here());
    w.word(1);
    const std::size_t firstRoot = w.word(0);
    const std::string reversed = "xlevo.";
    std::size_t childRef = firstRoot;
    for (std::size_t i = 0; i < reversed.size(); ++i) {
        w.set(childRef, w.here());
        if (i == 0)
            cache.at["treeRoot"] = w.here();
        w.word(static_cast<unsigned char>(reversed[i]));
        w.word(1);
        childRef = w.word(0);
    }
    w.set(childRef, w.here());
    cache.at["treeLeaf"] = w.here();
    w.word(0);
    w.string(ProbeType);
    w.word(50);

    // One match: ProbeMagic at offset 0, refined by "MAGIC" at offset 4.
    w.set(header["magic"], w.here());
    w.word(1);
    w.word(64);
    const std::size_t firstMatch = w.word(0);
    w.set(firstMatch, w.here());
    cache.at["match"] = w.here();
    w.word(80);
    w.string(ProbeType);
    w.word(1);
    const std::size_t matchletRef = w.word(0);
    const std::string value = ProbeMagic;
    auto matchlet = [&](std::uint32_t start, const std::string &bytes, std::size_t &childrenRef) {
        w.word(start);
        w.word(1);
        w.word(1);
        w.word(static_cast<std::uint32_t>(bytes.size()));
        const std::size_t valueRef = w.word(0);
        w.word(0);
        w.word(0);
        childrenRef = w.word(0);
        return valueRef;
    };
    w.set(matchletRef, w.here());
    cache.at["matchlet"] = w.here();
    std::size_t childrenRef = 0;
    const std::size_t valueRef = matchlet(0, value, childrenRef);
    w.set(cache.at["matchlet"] + 24, 1);
    w.set(childrenRef, w.here());
    cache.at["childMatchlet"] = w.here();
    std::size_t unused = 0;
    const std::size_t childValueRef = matchlet(4, value.substr(4), unused);
    w.set(valueRef, w.here());
    w.out.insert(w.out.end(), value.begin(), value.end());
    w.set(childValueRef, w.here());
    w.out.insert(w.out.end(), value.begin() + 4, value.end());
    while (w.out.size() % 4)
        w.out.push_back(0);

    w.set(header["namespace"], w.here());
    w.word(0);

    w.set(header["icons"], w.here());
    w.word(1);
    w.string(ProbeType);
    w.string("ovel-probe-icon");

    w.set(header["generic"], w.here());
    w.word(1);
    w.string(ProbeType);
    w.string("ovel-probe-generic");

    w.finish();
    cache.bytes = std::move(w.out);
    return cache;
}

} // namespace mtest
