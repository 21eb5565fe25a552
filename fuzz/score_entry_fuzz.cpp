// libFuzzer target: any stored text parses without a crash, and for any
// name and cash the entry FormatScoreEntry writes reads back as a name with
// no "{{" (the name as given, plus the blank, when it has no "{" at all) and
// the same cash.
#include "fuzz/fuzz_text.h"

#include "platform/conversion.h"
#include "store/score_entry.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int32_t cash = 0;
    if (size >= sizeof cash) {
        std::memcpy(&cash, data, sizeof cash);
        data += sizeof cash;
        size -= sizeof cash;
    }
    const QString text = fuzz::TextFromBytes(data, size);

    // A stored entry can hold anything another program wrote.
    const store::ScoreEntryParts stored = store::ParseScoreEntry(text);
    if (stored.name.size() + stored.dollarsText.size() > text.size()) std::abort();

    const QString entry = store::FormatScoreEntry(text, cash);
    const store::ScoreEntryParts parts = store::ParseScoreEntry(entry);
    if (parts.name.contains(QStringLiteral("{{"))) std::abort();
    if (parts.dollarsText != platform::IntToStr(cash) || platform::StrToInt(parts.dollarsText) != cash) std::abort();
    if (!text.contains(u'{') && parts.name != text + u' ') std::abort();
    return 0;
}
