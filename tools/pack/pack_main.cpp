// Packs the game's content: reads content/manifest/, paints the art, packs
// the texture pages, rasterises the fonts, synthesises the sounds and writes
// the archive, the id header, the language tables and a PNG of each page.
//
//   brantle_pack -manifest DIR -fonts DIR -out FILE [-header FILE]
//                [-texts DIR -texts-out DIR] [-game-fonts-out DIR] [-pages DIR]
//                [-sheets DIR]   (contact sheets of the painted sprites and of the texture pages)
//                [-frames PREFIX DIR]   (the frames of the sprites so named, full size)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pack/GameFonts.h"
#include "pack/Manifest.h"
#include "pack/Pack.h"
#include "pack/Sheets.h"

namespace {

bool WriteBytes(const std::string& path, const void* data, size_t size)
{
    // Written beside and renamed, so an interrupted pack never leaves half a file.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "brantle_pack: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string manifestDir, fontDir = "/usr/share/fonts/truetype/dejavu", out, header, texts, textsOut, pages, gameFonts, sheets, framesPrefix, framesDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "-manifest" && hasValue) manifestDir = argv[++i];
        else if (a == "-fonts" && hasValue) fontDir = argv[++i];
        else if (a == "-out" && hasValue) out = argv[++i];
        else if (a == "-header" && hasValue) header = argv[++i];
        else if (a == "-texts" && hasValue) texts = argv[++i];
        else if (a == "-texts-out" && hasValue) textsOut = argv[++i];
        else if (a == "-pages" && hasValue) pages = argv[++i];
        else if (a == "-game-fonts-out" && hasValue) gameFonts = argv[++i];
        else if (a == "-sheets" && hasValue) sheets = argv[++i];
        else if (a == "-frames" && i + 2 < argc) framesPrefix = argv[++i], framesDir = argv[++i];
        else return Fail("unknown or incomplete argument " + a);
    }
    if (manifestDir.empty() || (out.empty() && framesDir.empty())) return Fail("give -manifest DIR and -out FILE");

    const auto start = std::chrono::steady_clock::now();
    pack::Manifest manifest;
    std::string error;
    if (!pack::Manifest_Load(manifestDir, manifest, error)) return Fail(error);
    if (out.empty())  // only the frames asked for
        return pack::Sheets_WriteFrames(manifest, framesPrefix, framesDir, error) ? 0 : Fail(error);
    // The tables first: they are quick to check, and a pack that fails
    // leaves no archive that looks complete.
    if (!texts.empty() && !pack::Pack_Texts(texts, textsOut.empty() ? "Texts" : textsOut, error)) return Fail(error);
    if (!gameFonts.empty() && !pack::GameFonts_Copy(gameFonts, error)) return Fail(error);
    pack::PackResult result;
    if (!pack::Pack_Build(manifest, fontDir, result, error)) return Fail(error);
    if (!WriteBytes(out, result.archive.data(), result.archive.size())) return Fail("cannot write " + out);
    if (!header.empty()) {
        const std::string text = pack::Pack_IdHeader(manifest);
        if (!WriteBytes(header, text.data(), text.size())) return Fail("cannot write " + header);
    }
    if (!pages.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(pages, ec);
        for (size_t p = 0; p < result.pagePngs.size(); ++p) {
            const std::string path = pages + "/page_" + std::to_string(p) + ".png";
            if (!WriteBytes(path, result.pagePngs[p].data(), result.pagePngs[p].size()))
                return Fail("cannot write " + path);
        }
        // Pages of an earlier, larger pack would otherwise pass for this one's.
        for (size_t p = result.pagePngs.size();; ++p) {
            const std::string path = pages + "/page_" + std::to_string(p) + ".png";
            if (!std::filesystem::remove(path, ec)) break;
        }
    }
    if (!sheets.empty() && !pack::Sheets_Write(manifest, sheets, error)) return Fail(error);
    if (!sheets.empty() && !pack::Sheets_WritePages(result.pagePngs, sheets, error)) return Fail(error);
    if (!framesDir.empty() && !pack::Sheets_WriteFrames(manifest, framesPrefix, framesDir, error)) return Fail(error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("brantle_pack: %s: %zu bytes, %zu texture pages, %zu sprites, %zu fonts, %zu sounds, %zu rooms "
                "in %.2f s\n",
                out.c_str(), result.archive.size(), result.pagePngs.size(), manifest.sprites.size(),
                manifest.fonts.size(), manifest.sounds.size(), manifest.rooms.size(), seconds);
    return 0;
}
