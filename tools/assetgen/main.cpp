// assetgen: writes the game's whole resource tree.
//
//   assetgen --out DIR [--content DIR] [--threads N] [--contact-sheet FILE]
//            [--contact-filter TEXT] [--contact-columns N] [--preview FILE] [--no-mask]
//
// --contact-sheet writes every frame with its name on one PNG; --preview
// writes FILE1.png .. FILE5.png, a level screen of each world composed from
// the real sheets; --no-mask leaves every file plain, for looking at them.
//
// Pictures are drawn with cairo, packed into plist atlases, fonts rendered
// from DejaVu, sounds synthesised and encoded as MP3, configuration files
// written, and finally the files of the start-up registration list masked
// with the encrypt-data password from content/settings/deployment.json.
// Output depends only on the inputs: two runs give identical bytes.

#include "app/DeploymentSettings.h"
#include "data/FileMask.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Configs.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Output.h"
#include "tools/assetgen/Preview.h"
#include "tools/assetgen/SheetPacker.h"
#include "tools/assetgen/Sounds.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace assetgen;

namespace {

// Bounds both copyLevels and maskedFiles, so a level that gets copied is also on the mask list.
// Raising it in one place extends both.
constexpr int kLevelCount = 100;

// Defaults for a run without arguments. An empty contactSheet or preview means that picture is not
// made.
struct Options {
    std::string out = "assets";
    std::string content = "content";
    std::string contactSheet;
    std::string contactFilter;
    std::string preview;
    int contactColumns = 16;
    bool mask = true;
    // Counts the sound thread too: main leaves threads - 1 for pictures, but at least one. With 4,
    // sounds take one and pictures three; with 1, both still run side by side.
    int threads = 2;
};

// Returns false, after printing the usage line, on an unknown option or one whose value is
// missing. The numeric options are clamped to at least 1, so "--threads abc", which atoi reads as
// 0, becomes 1.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument as the value and moves i past it. At the end of the line it
        // returns false, so the option matches no branch below and ends in the usage message.
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        // The name is compared first, so next() consumes an argument just for the option that
        // matched.
        if (a == "--out" && next(v)) o.out = v;
        else if (a == "--content" && next(v)) o.content = v;
        else if (a == "--contact-sheet" && next(v)) o.contactSheet = v;
        else if (a == "--contact-filter" && next(v)) o.contactFilter = v;
        else if (a == "--contact-columns" && next(v)) o.contactColumns = std::max(1, std::atoi(v.c_str()));
        else if (a == "--preview" && next(v)) o.preview = v;
        else if (a == "--no-mask") o.mask = false;
        else if (a == "--threads" && next(v)) o.threads = std::max(1, std::atoi(v.c_str()));
        else {
            std::fprintf(stderr, "usage: assetgen --out DIR [--content DIR] [--threads N] [--contact-sheet FILE]\n");
            return false;
        }
    }
    return true;
}

// Takes the list by value, so its frames can be moved out instead of copied.
void append(FrameList& to, FrameList more) {
    for (auto& f : more) to.push_back(std::move(f));
}

// Paints the frames, packs them together with the extra pictures and writes the sheet. The
// returned sheet still holds its texture, which main destroys at the end, because the contact
// sheet and the preview read it after this call.
std::unique_ptr<Sheet> makeSheet(Output& out, const std::string& plist, const FrameList& frames,
                                 std::vector<Picture> extra, int threads) {
    std::vector<Picture> painted = paintAll(frames, threads);
    // The painted list stays separate from the packing list, so that the release below frees what
    // was drawn here and leaves the extra pictures alone.
    std::vector<Picture> pictures = painted;
    for (auto& p : extra) pictures.push_back(p);  // owned by the caller
    auto sheet = std::make_unique<Sheet>(writeSheet(out, plist, pictures));
    // Must come after writeSheet, which still reads these surfaces.
    release(painted);
    return sheet;
}

// Level sources are plain TMX under content/levels; the game reads them masked.
int copyLevels(Output& out, const std::string& contentDir) {
    int copied = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string name = "level" + std::to_string(n) + ".tmx";
        std::string bytes;
        // A level without a source is skipped, not an error; the returned count tells how many
        // were found.
        if (!readFile(contentDir + "/levels/" + name, bytes)) continue;
        out.write("tmx/" + name, bytes);
        ++copied;
    }
    return copied;
}

// Names are relative to the output directory and are not checked against the disk here. World 3,
// for example, adds tmx/world3/tileset.png and tmx/world3/decoration3.png.
std::vector<std::string> maskedFiles() {
    std::vector<std::string> list;
    for (int n = 1; n <= kLevelCount; ++n) list.push_back("tmx/level" + std::to_string(n) + ".tmx");
    list.push_back("images/images.png");
    list.push_back("images/select_world_1.png");
    list.push_back("images/title_images.png");
    for (int w = 1; w <= kWorldCount; ++w) {
        list.push_back("tmx/world" + std::to_string(w) + "/tileset.png");
        list.push_back("tmx/world" + std::to_string(w) + "/decoration" + std::to_string(w) + ".png");
    }
    return list;
}

} // namespace

// Reads the settings, produces all files plain, masks them, then draws the optional overview
// pictures from surfaces still in memory. Exit status is 2 for bad arguments and 1 for a failure.
int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) return 2;
    const auto start = std::chrono::steady_clock::now();

    // Settings are loaded before the sound thread starts, so this early return leaves no running
    // thread behind. Destroying a std::thread that was not joined would end the program.
    DeploymentSettings settings;
    if (!load(opt.content + "/settings/deployment.json", settings)) {
        std::fprintf(stderr, "assetgen: cannot read %s/settings/deployment.json\n", opt.content.c_str());
        return 1;
    }
    const std::string password = buildFromPositions(settings.charset, settings.encryptDataPassword);
    std::filesystem::create_directories(opt.out);
    Output out(opt.out);

    // Sounds take the longest; they run beside the pictures.
    std::thread soundThread([&] { writeSounds(out, 1); });
    const int pictureThreads = std::max(1, opt.threads - 1);

    // Fonts come before the sheets because some of their pages are packed into images.plist. Such
    // a page is written as its own PNG as well.
    std::vector<BitmapFont> fonts = renderFonts();
    std::vector<Picture> fontPages;
    for (auto& f : fonts) {
        out.write(f.fntName, f.fntText);
        out.writePng(f.pageName, f.page.surface);
        if (f.inSheet) fontPages.push_back(f.page);
    }

    std::vector<std::unique_ptr<Sheet>> sheets;
    FrameList main;
    append(main, characterFrames());
    append(main, itemFrames());
    append(main, interfaceFrames());
    append(main, shopFrames());
    sheets.push_back(makeSheet(out, "images/images.plist", main, fontPages, pictureThreads));
    sheets.push_back(makeSheet(out, "images/title_images.plist", titleFrames(), {}, pictureThreads));
    sheets.push_back(makeSheet(out, "images/select_world_1.plist", mapFrames1(), {}, pictureThreads));
    sheets.push_back(makeSheet(out, "images/select_world_2.plist", mapFrames2(), {}, pictureThreads));
    for (int w = 1; w <= kWorldCount; ++w) {
        const std::string n = std::to_string(w);
        sheets.push_back(
            makeSheet(out, "tmx/world" + n + "/decoration" + n + ".plist", decorationFrames(w), {}, pictureThreads));
    }
    // Tile-sets are written as single pictures but kept, since the contact sheet and the preview
    // need them later.
    std::vector<Picture> tilesets;
    for (int w = 1; w <= kWorldCount; ++w) {
        Picture p = paintOne(tilesetFrame(w));
        out.writePng(p.name, p.surface);
        tilesets.push_back(p);
    }
    FrameList files = fileFrames();
    std::vector<Picture> filePictures = paintAll(files, pictureThreads);
    for (auto& p : filePictures) out.writePng(p.name, p.surface);

    writeConfigs(out, settings);
    const int levels = copyLevels(out, opt.content);
    // The thread uses out by reference, so it has to finish before out is read for the summary and
    // before main can return.
    soundThread.join();

    // Masking comes after the plain files are written. With --no-mask the loop runs over an empty
    // list.
    for (const auto& name : opt.mask ? maskedFiles() : std::vector<std::string>()) {
        // Levels that copyLevels skipped have no output file to mask. The prefix "tmx/level"
        // leaves out the "tmx/world..." pictures, which go to mask() without this test.
        if (name.rfind("tmx/level", 0) == 0 && !std::filesystem::exists(opt.out + "/" + name)) continue;
        out.mask(name, password);
    }

    if (!opt.contactSheet.empty()) {
        std::vector<const Sheet*> list;
        for (auto& s : sheets) list.push_back(s.get());
        // Plain pictures and tile-sets join as one-frame sheets.
        std::vector<Sheet> singles;
        std::vector<Picture> all(tilesets);
        for (auto& p : filePictures) all.push_back(p);
        // Pages already packed into the main sheet are left out, or they would show twice.
        for (auto& f : fonts)
            if (!f.inSheet) all.push_back(f.page);
        singles.push_back(pack("files (not in a sheet)", all));
        // The pointer stays valid because nothing is added to singles afterwards; another
        // push_back could move the element.
        list.push_back(&singles.back());
        if (!writeContactSheet(opt.contactSheet, list, opt.contactFilter, opt.contactColumns)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", opt.contactSheet.c_str());
            return 1;
        }
        cairo_surface_destroy(singles.back().texture);
    }
    if (!opt.preview.empty()) {
        // Holds plain pointers into the vectors above, so these must not grow or be released until
        // writePreview returns.
        PreviewInputs in;
        for (auto& s : sheets) in.sheets.push_back(s.get());
        for (auto& t : tilesets) in.tilesets.push_back(&t);
        for (auto& f : fonts) in.fonts.push_back(&f);
        if (!writePreview(opt.preview, in)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", opt.preview.c_str());
            return 1;
        }
    }
    // Surfaces are freed by hand, and last, because the contact sheet and the preview draw from
    // them.
    for (auto& s : sheets) cairo_surface_destroy(s->texture);
    release(tilesets);
    release(filePictures);
    for (auto& f : fonts) cairo_surface_destroy(f.page.surface);

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu files, %d levels, in %.1f s\n", out.written().size(), levels, seconds);
    // The summary is printed either way; the exit status follows out.ok().
    return out.ok() ? 0 : 1;
}
