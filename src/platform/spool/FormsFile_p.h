// SPDX-License-Identifier: MIT
// The user's forms database: the paper forms added through AddFormW, for every printer, in
// one file shared by all programs of the user and kept until the forms are deleted:
// $XDG_DATA_HOME/qvprev/forms.json (~/.local/share/qvprev/forms.json when XDG_DATA_HOME is
// unset or not absolute).
//
//   {"forms": [{"printer": "qvprev PDF", "name": "Slip", "number": 256,
//               "width": 100000, "height": 150000,
//               "area": {"left": 0, "top": 0, "right": 100000, "bottom": 150000}}]}
//
// Sizes are portrait, in 0.001 mm. A change runs under an exclusive lock (flock on
// forms.lock beside the file) from reading the file to replacing it atomically, so two
// programs changing forms at once both keep their change. A file that cannot be read or is
// not sound lists no forms and refuses every change, so nothing in it is lost; a change that
// would give a file beyond the reader's limits is refused; a change waits for another
// program's lock for kFormsLockPatience at most. FormsError() says why.
#pragma once

#include "platform/rtl/System.h"
#include "platform/spool/WinSpool.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::spool {

// What a forms file may hold, for reading it and for writing it alike.
constexpr std::size_t kMaxFormsFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxForms = 10000;
constexpr LONG kMaxFormMicrons = 10'000'000; // 10 m, each side
// How long a change waits while another program holds the lock.
constexpr std::chrono::seconds kFormsLockPatience{5};

struct StoredForm {
    String printer;
    String name;     // 1 to 31 characters
    WORD number = 0; // DMPAPER_USER (256) or more
    SIZE size;
    RECT area;
    friend bool operator==(const StoredForm&, const StoredForm&) = default;
};
using StoredForms = std::vector<StoredForm>;

// Where the file is now.
std::string FormsFilePath();

// The forms as the file holds them now. The file is read again only when it changed (another
// inode, size or time), so the same list object comes back until then.
std::shared_ptr<const StoredForms> CurrentForms();

// Runs `change` on the forms as the file holds them, under the lock; when it returns true the
// result is written back. False when `change` returned false, or the file is damaged, cannot
// be locked, read or written, or would be beyond the limits above (nothing changed then; why
// the last of these failed is kept for FormsError until a change succeeds).
bool ChangeForms(const std::function<bool(StoredForms&)>& change);

// Why the forms file cannot be used, or else why a change of it failed since the last one that
// succeeded; empty when neither.
String FormsError();

// The file's text for some forms, and the forms of a text (with `error` saying where and why
// when it is not sound; no forms then).
std::string FormsText(const StoredForms& forms);
StoredForms ReadFormsText(std::string_view text, std::string& error);

} // namespace platform::spool
