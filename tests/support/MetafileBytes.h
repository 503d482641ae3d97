// SPDX-License-Identifier: MIT
// A page image as the bytes of its enhanced-metafile file, and back.
#pragma once

#include <QByteArray>

class TMetafile;

namespace qvtest {

QByteArray SaveMetafile(TMetafile& page);
void LoadMetafile(TMetafile& page, const QByteArray& bytes);

} // namespace qvtest
