// SPDX-License-Identifier: MIT
#include "platform/graphics/Graphic.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"

QVPREV_REGISTER_CLASS(TGraphic)
void TGraphic::DeclarePublished(TClassBuilder<TGraphic>&) {}

void TGraphic::LoadFromFile(const String& FileName)
{
    TMemoryStream stream;
    stream.LoadFromFile(FileName);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const String& FileName)
{
    TMemoryStream stream;
    SaveToStream(stream);
    stream.SaveToFile(FileName);
}

void TGraphic::Changed()
{
    FModified = true;
    if (OnChange)
        OnChange(this);
}
