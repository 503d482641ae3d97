// SPDX-License-Identifier: MIT
#include "platform/spool/FormsFile_p.h"

#include "platform/rtl/AtomicFile_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform::spool {

namespace {

namespace fs = std::filesystem;

// What identifies one version of the file: a save renames a new file over it.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct ReadResult {
    StoredForms forms;
    std::string error; // empty when the file was read (or does not exist)
};

struct Cache {
    std::mutex mutex;
    std::string path;
    FileStamp stamp;
    std::shared_ptr<const StoredForms> forms = std::make_shared<StoredForms>();
    std::string error;       // why the file cannot be used
    std::string changeError; // why a change failed, until one succeeds
    bool valid = false;
};

Cache& FormsCache()
{
    static Cache c;
    return c;
}

std::string DataHome()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/") + "/.local/share";
}

FileStamp StampOf(const struct stat& st)
{
    return FileStamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// Reads one form entry; an error names the entry and the fault.
std::optional<StoredForm> ReadForm(const QJsonValue& value, std::size_t index, std::string& error)
{
    auto fail = [&](const std::string& what) {
        error = "forms[" + std::to_string(index) + "]: " + what;
        return std::nullopt;
    };
    if (!value.isObject())
        return fail("is not an object");
    const QJsonObject o = value.toObject();
    static const std::set<QString> keys = {"printer", "name", "number", "width", "height", "area"};
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!keys.count(it.key()))
            return fail("unknown key " + it.key().toStdString());
    auto integer = [](const QJsonValue& v, double low, double high, LONG& out) {
        if (!v.isDouble())
            return false;
        const double d = v.toDouble();
        if (!(d >= low && d <= high) || d != double(LONG(d)))
            return false;
        out = LONG(d);
        return true;
    };
    StoredForm f;
    if (!o.value("printer").isString() || o.value("printer").toString().isEmpty())
        return fail("printer must be a name");
    f.printer = o.value("printer").toString().toStdU16String();
    const QString name = o.value("name").toString();
    if (!o.value("name").isString() || name.isEmpty() || name.size() >= CCHFORMNAME ||
        name.contains(QChar(0)))
        return fail("name must have 1 to 31 characters");
    f.name = name.toStdU16String();
    LONG number = 0;
    if (!integer(o.value("number"), DMPAPER_USER, 65535, number))
        return fail("number must be a whole number from 256 to 65535");
    f.number = WORD(number);
    if (!integer(o.value("width"), 1, kMaxFormMicrons, f.size.cx) ||
        !integer(o.value("height"), 1, kMaxFormMicrons, f.size.cy))
        return fail("width and height must be whole numbers from 1 to " + std::to_string(kMaxFormMicrons));
    const QJsonObject a = o.value("area").toObject();
    if (!o.value("area").isObject() || !integer(a.value("left"), 0, f.size.cx, f.area.Left) ||
        !integer(a.value("top"), 0, f.size.cy, f.area.Top) ||
        !integer(a.value("right"), 0, f.size.cx, f.area.Right) ||
        !integer(a.value("bottom"), 0, f.size.cy, f.area.Bottom) || f.area.Left >= f.area.Right ||
        f.area.Top >= f.area.Bottom)
        return fail("area must lie within the sheet");
    return f;
}

// Why a file of `bytes` bytes is too large to be read; empty when it is not.
std::string SizeFault(std::uint64_t bytes)
{
    if (bytes <= kMaxFormsFileBytes)
        return {};
    return "it is larger than " + std::to_string(kMaxFormsFileBytes / (1024 * 1024)) + " MiB";
}

// Parses the file's bytes; every fault is an error, none is repaired.
ReadResult Parse(const QByteArray& bytes)
{
    ReadResult r;
    if (r.error = SizeFault(std::uint64_t(bytes.size())); !r.error.empty())
        return r;
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        r.error = "not JSON at offset " + std::to_string(parseError.offset) + ": " +
                  parseError.errorString().toStdString();
        return r;
    }
    if (!doc.isObject() || !doc.object().value("forms").isArray() || doc.object().size() != 1) {
        r.error = "the file must be an object with one key, \"forms\", a list";
        return r;
    }
    const QJsonArray list = doc.object().value("forms").toArray();
    if (std::size_t(list.size()) > kMaxForms) {
        r.error = "more than " + std::to_string(kMaxForms) + " forms";
        return r;
    }
    std::set<std::pair<String, String>> names;
    std::set<std::pair<String, WORD>> numbers;
    for (qsizetype i = 0; i < list.size(); ++i) {
        std::optional<StoredForm> f = ReadForm(list[i], std::size_t(i), r.error);
        if (!f) {
            r.forms.clear();
            return r;
        }
        if (!names.insert({f->printer, f->name}).second || !numbers.insert({f->printer, f->number}).second) {
            r.error =
                "forms[" + std::to_string(i) + "]: a second form of that name or number for its printer";
            r.forms.clear();
            return r;
        }
        r.forms.push_back(std::move(*f));
    }
    return r;
}

// Reads the file at `path` through an open descriptor; `stamp` is what was read.
ReadResult ReadFile(const std::string& path, FileStamp& stamp)
{
    ReadResult r;
    stamp = FileStamp{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT)
            r.error = std::string("cannot open it: ") + std::strerror(errno);
        return r;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = std::string("cannot read it: ") + std::strerror(errno);
        return r;
    }
    stamp = StampOf(st);
    if (!S_ISREG(st.st_mode)) {
        r.error = "it is not a regular file";
        return r;
    }
    if (r.error = SizeFault(std::uint64_t(st.st_size)); !r.error.empty())
        return r;
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.error = std::string("cannot read it: ") + std::strerror(errno);
            return r;
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return Parse(bytes);
}

} // namespace

std::string FormsText(const StoredForms& forms)
{
    QJsonArray list;
    for (const StoredForm& f : forms) {
        QJsonObject area{{"left", qint64(f.area.Left)},
                         {"top", qint64(f.area.Top)},
                         {"right", qint64(f.area.Right)},
                         {"bottom", qint64(f.area.Bottom)}};
        list.append(QJsonObject{{"printer", QString::fromStdU16String(f.printer)},
                                {"name", QString::fromStdU16String(f.name)},
                                {"number", int(f.number)},
                                {"width", qint64(f.size.cx)},
                                {"height", qint64(f.size.cy)},
                                {"area", area}});
    }
    return QJsonDocument(QJsonObject{{"forms", list}}).toJson(QJsonDocument::Indented).toStdString();
}

StoredForms ReadFormsText(std::string_view text, std::string& error)
{
    ReadResult r = Parse(QByteArray(text.data(), qsizetype(text.size())));
    error = std::move(r.error);
    return std::move(r.forms);
}

namespace {

void Remember(Cache& c, const std::string& path, const FileStamp& stamp, ReadResult result)
{
    if (!result.error.empty() && result.error != c.error)
        qWarning("qvprev: the forms file %s cannot be used: %s", path.c_str(), result.error.c_str());
    c.path = path;
    c.stamp = stamp;
    c.error = std::move(result.error);
    if (!c.forms || *c.forms != result.forms)
        c.forms = std::make_shared<const StoredForms>(std::move(result.forms));
    c.valid = true;
}

// The lock beside the file, held while the object lives.
class FormsLock {
public:
    explicit FormsLock(const std::string& folder)
    {
        std::error_code ec;
        fs::create_directories(folder, ec);
        fd_ = ::open((folder + "/forms.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            error_ = std::string("cannot open its lock file: ") + std::strerror(errno);
            return;
        }
        // Another program holds the lock for a moment while it changes the file; one that
        // holds it longer is hung, and waiting for it would hang this program too.
        const auto deadline = std::chrono::steady_clock::now() + kFormsLockPatience;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK) {
                error_ = std::string("cannot lock it: ") + std::strerror(errno);
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                error_ = "another program has held its lock (" + folder + "/forms.lock) for more than " +
                         std::to_string(kFormsLockPatience.count()) + " seconds";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        locked_ = true;
    }
    ~FormsLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    FormsLock(const FormsLock&) = delete;
    FormsLock& operator=(const FormsLock&) = delete;
    bool Locked() const { return locked_; }
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    std::string error_;
};

} // namespace

std::string FormsFilePath()
{
    return DataHome() + "/qvprev/forms.json";
}

std::shared_ptr<const StoredForms> CurrentForms()
{
    const std::string path = FormsFilePath();
    Cache& c = FormsCache();
    std::lock_guard lock(c.mutex);
    struct stat st {};
    const FileStamp now = ::stat(path.c_str(), &st) == 0 ? StampOf(st) : FileStamp{};
    if (c.valid && c.path == path && c.stamp == now)
        return c.forms;
    FileStamp read;
    ReadResult result = ReadFile(path, read);
    Remember(c, path, read, std::move(result));
    return c.forms;
}

bool ChangeForms(const std::function<bool(StoredForms&)>& change)
{
    const std::string path = FormsFilePath();
    const std::string folder = fs::path(path).parent_path().string();
    Cache& c = FormsCache();
    std::lock_guard lock(c.mutex);
    auto refuse = [&](std::string why) {
        qWarning("qvprev: the forms file %s cannot be changed: %s", path.c_str(), why.c_str());
        c.changeError = std::move(why);
        return false;
    };
    FormsLock fileLock(folder);
    if (!fileLock.Locked())
        return refuse(fileLock.Error());
    FileStamp stamp;
    ReadResult current = ReadFile(path, stamp);
    if (!current.error.empty()) {
        Remember(c, path, stamp, std::move(current));
        return false;
    }
    StoredForms forms = current.forms;
    if (!change(forms)) {
        Remember(c, path, stamp, std::move(current));
        return false;
    }
    // What the reader would refuse is not written: the file would list nothing from then on.
    const std::string bytes = FormsText(forms);
    if (std::string fault = Parse(QByteArray(bytes.data(), qsizetype(bytes.size()))).error; !fault.empty()) {
        Remember(c, path, stamp, std::move(current));
        return refuse("the change would make it unreadable: " + fault);
    }
    std::string writeFault;
    try {
        if (!WriteFileAtomically(FromUtf8(path), bytes.data(), bytes.size()))
            writeFault = std::string("cannot write it: ") + std::strerror(errno);
    } catch (const Exception& e) {
        writeFault = ToUtf8(e.Message());
    }
    if (!writeFault.empty()) {
        Remember(c, path, stamp, std::move(current));
        return refuse(writeFault);
    }
    c.changeError.clear();
    struct stat st {};
    Remember(c, path, ::stat(path.c_str(), &st) == 0 ? StampOf(st) : FileStamp{},
             ReadResult{std::move(forms), {}});
    return true;
}

String FormsError()
{
    CurrentForms();
    Cache& c = FormsCache();
    std::lock_guard lock(c.mutex);
    if (!c.error.empty())
        return u"The forms file " + FromUtf8(c.path) + u" cannot be used: " + FromUtf8(c.error);
    if (!c.changeError.empty())
        return u"The forms file " + FromUtf8(c.path) + u" cannot be changed: " + FromUtf8(c.changeError);
    return {};
}

} // namespace platform::spool
