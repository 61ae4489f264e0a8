// Any bytes as an ini file: reading, every lookup, writing back, and a
// second round through the written bytes must neither crash nor change them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    harvel::IniFile ini;
    ini.LoadFromBytes(bytes);

    for (const std::string& section : ini.Sections()) {
        if (!ini.HasSection(section)) {
            std::abort();
        }
        for (const std::string& key : ini.Keys(section)) {
            if (!ini.HasKey(section, key)) {
                std::abort();
            }
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadString(section, key, "");
        }
    }
    (void)ini.Find("File", "FileCode");

    // What was written reads back to the same bytes.
    const std::string once = ini.ToBytes();
    harvel::IniFile again;
    again.LoadFromBytes(once);
    if (again.ToBytes() != once) {
        std::abort();
    }

    // A written entry is found again.
    ini.WriteString("File", "Mode", "3");
    ini.WriteInteger("Fuzz", "Key", 42);
    harvel::IniFile written;
    written.LoadFromBytes(ini.ToBytes());
    if (written.ReadString("File", "Mode", "") != "3" || written.ReadInteger("Fuzz", "Key", 0) != 42) {
        std::abort();
    }
    return 0;
}
