#include "pack/GameFonts.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace pack {

namespace {

// Languages 10, 11 and 12 in order. The Chinese file is a collection: the
// runner and Pango both use its first face.
constexpr GameFont kFonts[] = {
    {"togoshi-gothic.ttf", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
     "/usr/share/doc/fonts-ipafont-gothic/copyright"},
    {"simhei.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/doc/fonts-wqy-microhei/copyright"},
    {"JejuGothic.ttf", "/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "/usr/share/doc/fonts-nanum/copyright"},
};

bool ReadAll(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return bool(in) || in.eof();
}

// Written only when the bytes differ, so a repack leaves the files' times
// alone.
bool WriteIfChanged(const std::filesystem::path& target, const std::string& bytes)
{
    std::string old;
    // An absent target fails to read and is therefore written.
    if (ReadAll(target.string(), old) && old == bytes) return true;
    std::ofstream o(target, std::ios::binary | std::ios::trunc);
    o.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(o);
}

} // namespace

const GameFont* GameFonts_ForLanguage(int language)
{
    // The table starts at language 10, so 11 gives entry 1. Any other language gets null.
    return language >= 10 && language <= 12 ? &kFonts[language - 10] : nullptr;
}

bool GameFonts_Copy(const std::string& outFolder, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A failure here is not reported by itself; it shows up as a target that cannot be written.
    fs::create_directories(outFolder, ec);
    for (const GameFont& f : kFonts) {
        const fs::path font = fs::path(outFolder) / f.file;
        const fs::path notice = fs::path(outFolder) / (fs::path(f.file).stem().string() + ".copyright");
        for (const auto& [source, target] : {std::pair<std::string, fs::path>{f.source, font}, {f.copyright, notice}}) {
            std::string bytes;
            if (!ReadAll(source, bytes))
                return error = source + ": cannot be read (scripts/setup installs the font packages)", false;
            if (!WriteIfChanged(target, bytes)) return error = target.string() + ": cannot be written", false;
        }
    }
    return true;
}

} // namespace pack
