// SPDX-License-Identifier: MIT
// Messages the toolkit composes for its user (print failures, files and pictures that cannot
// be read), in the language of the user's locale: under a Japanese locale (LC_ALL,
// LC_MESSAGES or LANG naming ja) the Japanese of the toolkit's translation file qvprev_ja.qm,
// otherwise the English source. A source text names its arguments %1, %2, ...; call sites
// mark it for lupdate:
//
//   throw EFOpenError(platform::Message(QT_TRANSLATE_NOOP("qvprev", "Cannot open file %1. %2"),
//                                       {Quoted(name), reason}));
//
// The translation file is looked for in $QVPREV_TRANSLATIONS_DIR, then in "translations" beside
// the library (a build tree), then in the installed data folder.
#pragma once

#include "platform/rtl/System.h"

#include <QtGlobal>

#include <initializer_list>
#include <string>

namespace platform {

String Message(const char* source, std::initializer_list<String> arguments = {});

// The locale whose language later messages take, as a locale name ("ja_JP.UTF-8", "C"), or
// the environment's again for an empty name: for tests, since the environment is read once.
void UseMessageLocale(const std::string& name);

} // namespace platform
