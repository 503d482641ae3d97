// SPDX-License-Identifier: MIT
#include "Conversions.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RasterImage.h"
#include "platform/rtl/ScopeGuard.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace viewer {

namespace {

void Progress(Integer page, Integer count)
{
    std::fprintf(stderr, "page %d of %d\n", int(page), int(count));
}

// A new folder in `parent` that no other run shares; empty when it cannot be made.
fs::path MakeScratchFolder(const fs::path& parent)
{
    std::string pattern = (parent / ".qvprev-view-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// What a newly created file would get under the process's umask.
fs::perms NewFilePermissions()
{
    const mode_t mask = umask(0);
    umask(mask);
    return fs::perms(0666 & ~mask);
}

// The file a symbolic link (or a chain of them) leads to, whether it exists yet or not.
fs::path FollowLinks(fs::path path)
{
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
        const fs::path to = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

// Whether `target` (links followed) may be replaced by a new file: it is a regular file or
// nothing yet. Says why not on stderr.
bool Replaceable(const fs::path& target)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (fs::is_symlink(status)) {
        std::fprintf(stderr, "qvprev-view: %s: cannot be replaced, its links go round in a loop\n",
                     target.string().c_str());
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        std::fprintf(stderr, "qvprev-view: %s: cannot be replaced, it is not a file\n",
                     target.string().c_str());
        return false;
    }
    return true;
}

} // namespace

bool PrintPages(TqvPrev& prev)
{
    const Integer count = prev.PageCount();
    prev.OnPrint = [count](TObject*, Integer page) { Progress(page, count); };
    try {
        prev.Print();
    } catch (const Exception& e) {
        std::fprintf(stderr, "qvprev-view: printing failed: %s\n", ToUtf8(e.Message()).c_str());
        return false;
    }
    return true;
}

bool WritePdf(TqvPrev& prev, const std::string& out)
{
    std::error_code ec;
    const fs::path given = fs::absolute(out, ec);
    // Written through a link, the PDF replaces the file linked to and the link stays.
    const fs::path target = ec ? given : FollowLinks(given);
    const fs::path folder = target.parent_path();
    if (ec || !fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "qvprev-view: %s: no such folder\n", folder.string().c_str());
        return false;
    }
    if (fs::is_directory(target, ec)) {
        std::fprintf(stderr, "qvprev-view: %s is a folder\n", out.c_str());
        return false;
    }
    if (!Replaceable(target))
        return false;
    const fs::path scratch = MakeScratchFolder(folder);
    if (scratch.empty()) {
        std::fprintf(stderr, "qvprev-view: cannot write into %s\n", folder.string().c_str());
        return false;
    }
    TScopeGuard cleanup([&] { fs::remove_all(scratch, ec); });
    // The built-in printer stores each job in this folder.
    setenv("QVPREV_PDF_DIR", scratch.c_str(), 1);
    if (!PrintPages(prev))
        return false;

    fs::path written;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch, ec))
        if (entry.path().extension() == ".pdf")
            written = entry.path();
    if (written.empty()) {
        std::fprintf(stderr, "qvprev-view: the PDF printer wrote no file\n");
        return false;
    }
    // A file written over keeps its permissions (a private PDF stays private); a new one
    // gets what the umask gives.
    const fs::file_status existing = fs::status(target, ec);
    fs::permissions(written, fs::is_regular_file(existing) ? existing.permissions() : NewFilePermissions(),
                    ec);
    fs::rename(written, target, ec);
    if (ec) {
        std::fprintf(stderr, "qvprev-view: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool WritePngs(TqvPrev& prev, const std::vector<std::string>& files, const std::string& dir, int dpi)
{
    // The paper's size at dpi; checked before anything is made.
    const Integer width = TCustomqvPrev::Roundoff(double(prev.PaperWidth()) * dpi / 254);
    const Integer height = TCustomqvPrev::Roundoff(double(prev.PaperHeight()) * dpi / 254);
    if (width <= 0 || height <= 0 || Int64(width) * height > TRasterImage::kMaxPixels) {
        std::fprintf(stderr, "qvprev-view: %d x %d pixels at %d dpi is more than a PNG page may have\n",
                     int(width), int(height), dpi);
        return false;
    }

    std::error_code ec;
    const fs::path folder(dir);
    const bool madeFolder = !fs::exists(folder, ec);
    if (madeFolder && !fs::create_directories(folder, ec)) {
        std::fprintf(stderr, "qvprev-view: cannot make the folder %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "qvprev-view: %s is not a folder\n", dir.c_str());
        return false;
    }

    TScopeGuard undo([&] {
        if (madeFolder)
            fs::remove_all(folder, ec);
    });
    // The names first: one that something other than a file holds fails before anything is
    // written. A PNG is written through a link into the file linked to.
    std::set<std::string> stems;
    std::vector<fs::path> targets;
    const Integer count = prev.PageCount();
    for (Integer page = 1; page <= count; ++page) {
        const std::string stem = fs::path(files[std::size_t(page - 1)]).stem().string();
        std::string name = stem;
        for (int n = 2; !stems.insert(name).second; ++n)
            name = stem + "-" + std::to_string(n);
        targets.push_back(FollowLinks(folder / (name + ".png")));
        if (!Replaceable(targets.back()))
            return false;
    }
    // The pages go into a scratch folder beside them and are moved into place once all are
    // there, so that a run that fails part way replaces no PNG of an earlier run.
    const fs::path scratch = MakeScratchFolder(folder);
    if (scratch.empty()) {
        std::fprintf(stderr, "qvprev-view: cannot write into %s\n", dir.c_str());
        return false;
    }
    TScopeGuard cleanup([&] { fs::remove_all(scratch, ec); });
    std::vector<fs::path> made;
    for (Integer page = 1; page <= count; ++page) {
        TBitmap bitmap;
        bitmap.SetSize(width, height);
        bitmap.Canvas().Brush().SetColor(clWhite);
        bitmap.Canvas().FillRect(TRect{0, 0, width, height});
        bitmap.Canvas().StretchDraw(TRect{0, 0, width, height}, prev.GetMetaImage(page));
        TPngImage png;
        png.Assign(&bitmap);
        made.push_back(scratch / std::to_string(page));
        try {
            png.SaveToFile(made.back().u16string());
        } catch (const Exception& e) {
            std::fprintf(stderr, "qvprev-view: %s: %s\n", targets[std::size_t(page - 1)].string().c_str(),
                         ToUtf8(e.Message()).c_str());
            return false;
        }
        Progress(page, count);
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        // A file written over keeps its permissions.
        const fs::file_status existing = fs::status(targets[i], ec);
        if (fs::is_regular_file(existing))
            fs::permissions(made[i], existing.permissions(), ec);
        fs::rename(made[i], targets[i], ec);
        if (ec) {
            std::fprintf(stderr, "qvprev-view: cannot write %s: %s\n", targets[i].string().c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    undo.Dismiss();
    return true;
}

} // namespace viewer
