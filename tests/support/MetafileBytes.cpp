// SPDX-License-Identifier: MIT
#include "support/MetafileBytes.h"

#include "platform/graphics/Metafile.h"
#include "platform/rtl/Streams.h"

namespace qvtest {

QByteArray SaveMetafile(TMetafile& page)
{
    TMemoryStream stream;
    page.SaveToStream(stream);
    return QByteArray(reinterpret_cast<const char*>(stream.Memory()), qsizetype(stream.Size()));
}

void LoadMetafile(TMetafile& page, const QByteArray& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    page.LoadFromStream(stream);
}

} // namespace qvtest
