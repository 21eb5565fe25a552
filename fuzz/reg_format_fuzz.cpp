// libFuzzer target: any bytes must parse or be refused without a crash, and
// whatever parses must be written and read back to the same values.
#include "tools/registry/reg_format.h"

#include <cstdint>
#include <cstdlib>

// Returns 0 for input that is refused or survives the round trip. A broken round trip calls abort,
// which libFuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = regfile::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const auto* document = std::get_if<regfile::Document>(&parsed);
    if (!document) return 0;
    for (const regfile::Section& section : document->sections) {
        QList<regfile::Value> values;
        for (const regfile::Record& record : section.records)
            if (!record.remove) values.append(record.value);
        // Both formats get the same values, so each is checked on its own.
        for (const auto format : {regfile::Format::Regedit4, regfile::Format::Version5}) {
            const auto written = regfile::Write(format, section.path, values);
            // Write may refuse values for a format; that is no failure, and the other format is
            // still tried.
            if (!written.error.isEmpty()) continue;
            const auto again = regfile::Parse(written.bytes);
            const auto* reread = std::get_if<regfile::Document>(&again);
            // One section was written, so exactly one must come back, even when its list of values
            // is empty.
            if (!reread || reread->sections.size() != 1) std::abort();
            const auto& records = reread->sections.first().records;
            // Equal counts also keep records[i] below in range. Comparing by index means the order
            // must survive too.
            if (records.size() != values.size()) std::abort();
            for (qsizetype i = 0; i < values.size(); ++i) {
                const regfile::Value& value = records[i].value;
                if (value.name != values[i].name || value.type != values[i].type || value.data != values[i].data)
                    std::abort();
            }
        }
    }
    return 0;
}
