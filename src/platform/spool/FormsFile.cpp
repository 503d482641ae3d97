// SPDX-License-Identifier: MIT
#include "platform/spool/FormsFile_p.h"

#include "platform/rtl/AtomicFile_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::spool {

namespace {

namespace fs = std::filesystem;

constexpr off_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxForms = 10000;
constexpr LONG kMaxMicrons = 10'000'000; // 10 m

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
    std::string error;
    bool valid = false;
};

Cache& cache()
{
    static Cache c;
    return c;
}

std::string dataHome()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/") + "/.local/share";
}

FileStamp stampOf(const struct stat& st)
{
    return FileStamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// Reads one form entry; an error names the entry and the fault.
std::optional<StoredForm> readForm(const QJsonValue& value, std::size_t index, std::string& error)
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
    if (!integer(o.value("width"), 1, kMaxMicrons, f.size.cx) ||
        !integer(o.value("height"), 1, kMaxMicrons, f.size.cy))
        return fail("width and height must be whole numbers from 1 to 10000000");
    const QJsonObject a = o.value("area").toObject();
    if (!o.value("area").isObject() || !integer(a.value("left"), 0, f.size.cx, f.area.Left) ||
        !integer(a.value("top"), 0, f.size.cy, f.area.Top) ||
        !integer(a.value("right"), 0, f.size.cx, f.area.Right) ||
        !integer(a.value("bottom"), 0, f.size.cy, f.area.Bottom) || f.area.Left >= f.area.Right ||
        f.area.Top >= f.area.Bottom)
        return fail("area must lie within the sheet");
    return f;
}

// Parses the file's bytes; every fault is an error, none is repaired.
ReadResult parse(const QByteArray& bytes)
{
    ReadResult r;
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
        std::optional<StoredForm> f = readForm(list[i], std::size_t(i), r.error);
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
ReadResult readFile(const std::string& path, FileStamp& stamp)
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
    stamp = stampOf(st);
    if (!S_ISREG(st.st_mode)) {
        r.error = "it is not a regular file";
        return r;
    }
    if (st.st_size > kMaxFileBytes) {
        r.error = "it is larger than 4 MiB";
        return r;
    }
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
    return parse(bytes);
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
    ReadResult r = parse(QByteArray(text.data(), qsizetype(text.size())));
    error = std::move(r.error);
    return std::move(r.forms);
}

namespace {

void remember(Cache& c, const std::string& path, const FileStamp& stamp, ReadResult result)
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
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = std::string("cannot lock it: ") + std::strerror(errno);
                return;
            }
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
    bool locked() const { return locked_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    std::string error_;
};

} // namespace

std::string FormsFilePath()
{
    return dataHome() + "/qvprev/forms.json";
}

std::shared_ptr<const StoredForms> CurrentForms()
{
    const std::string path = FormsFilePath();
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    struct stat st {};
    const FileStamp now = ::stat(path.c_str(), &st) == 0 ? stampOf(st) : FileStamp{};
    if (c.valid && c.path == path && c.stamp == now)
        return c.forms;
    FileStamp read;
    ReadResult result = readFile(path, read);
    remember(c, path, read, std::move(result));
    return c.forms;
}

bool ChangeForms(const std::function<bool(StoredForms&)>& change)
{
    const std::string path = FormsFilePath();
    const std::string folder = fs::path(path).parent_path().string();
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    FormsLock fileLock(folder);
    if (!fileLock.locked()) {
        remember(c, path, FileStamp{}, ReadResult{{}, fileLock.error()});
        return false;
    }
    FileStamp stamp;
    ReadResult current = readFile(path, stamp);
    if (!current.error.empty()) {
        remember(c, path, stamp, std::move(current));
        return false;
    }
    StoredForms forms = current.forms;
    if (!change(forms)) {
        remember(c, path, stamp, std::move(current));
        return false;
    }
    const std::string bytes = FormsText(forms);
    bool written = false;
    try {
        written = WriteFileAtomically(FromUtf8(path), bytes.data(), bytes.size());
    } catch (const Exception&) {
        written = false;
    }
    if (!written) {
        remember(c, path, stamp, std::move(current));
        return false;
    }
    struct stat st {};
    remember(c, path, ::stat(path.c_str(), &st) == 0 ? stampOf(st) : FileStamp{},
             ReadResult{std::move(forms), {}});
    return true;
}

String FormsError()
{
    CurrentForms();
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.error.empty() ? String()
                           : u"The forms file " + FromUtf8(c.path) + u" cannot be used: " + FromUtf8(c.error);
}

} // namespace platform::spool
