// SPDX-License-Identifier: MIT
#include "platform/rtl/Messages_p.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <mutex>

#include <dlfcn.h>

namespace platform {
namespace {

// The folder of the shared library that holds this code.
QString LibraryFolder()
{
    // dladdr tells which loaded module holds this function's address; when it cannot, the empty
    // result makes Load skip the folders relative to the library.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// The locale of the user's messages, as the C library chooses it.
QLocale EnvironmentLocale()
{
    // The first variable that is set and not empty wins; "ja_JP.UTF-8" is cut to "ja_JP" before
    // QLocale sees it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return QLocale(QString::fromLocal8Bit(value).section(u'.', 0, 0));
    return QLocale::c();
}

// Holds the one translator in use. Translate loads it on the first message, Use replaces it at
// once, and both take mutex_ for the whole call.
class Translations {
public:
    void Use(const QLocale& locale)
    {
        std::lock_guard lock(mutex_);
        Load(locale);
    }

    String Translate(const char* source)
    {
        std::lock_guard lock(mutex_);
        if (!loaded_)
            Load(EnvironmentLocale());
        const QString text = translator_ ? translator_->translate("qvprev", source) : QString();
        return (text.isEmpty() ? QString::fromUtf8(source) : text).toStdU16String();
    }

private:
    // The caller holds mutex_; it must not be locked again here, since std::mutex is not
    // recursive.
    void Load(const QLocale& locale)
    {
        // Set before the search, so a missing translation file is looked for once and not at every
        // message.
        loaded_ = true;
        // Dropped first, so a change from Japanese to English returns to the source texts.
        translator_.reset();
        if (locale.language() == QLocale::C || locale.language() == QLocale::English)
            return;
        QStringList folders;
        if (const char* dir = std::getenv("QVPREV_TRANSLATIONS_DIR"); dir && *dir)
            folders << QString::fromLocal8Bit(dir);
        const QString library = LibraryFolder();
        if (!library.isEmpty())
            folders << library + QStringLiteral("/translations")
                    << QDir(library).filePath(QStringLiteral(QVPREV_TRANSLATIONS_FROM_LIBDIR));
        auto translator = std::make_unique<QTranslator>();
        for (const QString& folder : folders)
            if (translator->load(locale, QStringLiteral("qvprev"), QStringLiteral("_"), folder)) {
                translator_ = std::move(translator);
                return;
            }
    }

    std::mutex mutex_;
    bool loaded_ = false;
    std::unique_ptr<QTranslator> translator_;
};

Translations& TheTranslations()
{
    // Never deleted, so messages can still be composed while static objects are destroyed at exit.
    static Translations* translations = new Translations;
    return *translations;
}

} // namespace

String Message(const char* source, std::initializer_list<String> arguments)
{
    String text = TheTranslations().Translate(source);
    // %1 .. %9, each once, in one pass: an argument's own "%2" stays as it is.
    String out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            const std::size_t n = std::size_t(text[i + 1] - u'1');
            // A placeholder without an argument stays as text: with one argument, %2 gives n = 1,
            // 1 < 1 fails, and its characters are copied.
            if (n < arguments.size()) {
                out += *(arguments.begin() + n);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void UseMessageLocale(const std::string& name)
{
    TheTranslations().Use(name.empty() ? EnvironmentLocale()
                                       : QLocale(QString::fromStdString(name).section(u'.', 0, 0)));
}

} // namespace platform
