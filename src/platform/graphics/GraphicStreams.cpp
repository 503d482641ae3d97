// SPDX-License-Identifier: MIT
#include "platform/graphics/GraphicStreams_p.h"
#include "platform/rtl/Messages_p.h"

namespace platform {

QByteArray ReadRest(TStream& stream)
{
    constexpr Int64 kLimit = Int64(256) << 20;
    const Int64 left = stream.Size() - stream.Position();
    if (left > kLimit)
        throw EInvalidGraphic(platform::Message(QT_TRANSLATE_NOOP("qvprev", "The picture is too large")));
    QByteArray bytes(qsizetype(std::max<Int64>(left, 0)), Qt::Uninitialized);
    const Int64 got = stream.Read(bytes.data(), bytes.size());
    bytes.resize(qsizetype(got));
    return bytes;
}

void WriteAll(TStream& stream, const QByteArray& bytes)
{
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

} // namespace platform
