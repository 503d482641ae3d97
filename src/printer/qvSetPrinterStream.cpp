// SPDX-License-Identifier: MIT
// TqvSetPrinter: the component stream (form data, settings files).
#include "printer/qvSetPrinter.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "printer/qvSetPrinterState_p.h"

#include <tuple>

void TqvSetPrinter::DefineProperties(TFiler& Filer)
{
    inherited::DefineProperties(Filer);
    Filer.DefineProperty(
        u"DevDataSize", [this](TReader& r) { FState->ReadDevDataSize(r); },
        [this](TWriter& w) { FState->WriteDevDataSize(w); }, true);
    Filer.DefineBinaryProperty(
        u"ADevData", [this](TStream& s) { FState->ReadDevData(s); },
        [this](TStream& s) { FState->WriteDevData(s); }, true);
    Filer.DefineProperty(
        u"DesignValue", [this](TReader& r) { FState->ReadDesignValue(r); },
        [this](TWriter& w) { FState->WriteDesignValue(w); }, true);
}

// DevDataSize and ADevData always agree in what is written: the size of the stored copy.
void TqvSetPrinter::State::WriteDevDataSize(TWriter& Writer)
{
    Writer.WriteInteger(Integer(ASettings.size()));
}

void TqvSetPrinter::State::WriteDevData(TStream& Stream)
{
    Stream.WriteBuffer(ASettings.data(), Int64(ASettings.size()));
}

void TqvSetPrinter::State::WriteDesignValue(TWriter& Writer)
{
    Writer.WriteListBegin();
    Writer.WriteString(FPrinterName);
    Writer.WriteInteger(FOrientation);
    Writer.WriteString(FPaperName);
    Writer.WriteInteger(FPaperNumber);
    Writer.WriteInteger(FBinNumber);
    Writer.WriteInteger(FDriverVersion);
    Writer.WriteListEnd();
}

void TqvSetPrinter::State::ReadDevDataSize(TReader& Reader)
{
    try {
        DevSize = Reader.ReadInteger();
    } catch (const Exception&) {
        DevSize = 0;
    }
}

void TqvSetPrinter::State::ReadDevData(TStream& Stream)
{
    ASettings.clear();
    const Int64 announced = DevSize;
    const Int64 length = Stream.Size();
    DevSize = Integer(length);
    // A copy whose length disagrees with DevDataSize is not trusted: none is kept.
    if (length != announced || length <= 0)
        return;
    try {
        std::vector<Byte> bytes(static_cast<std::size_t>(length));
        Stream.SetPosition(0);
        Stream.ReadBuffer(bytes.data(), length);
        ASettings = std::move(bytes);
    } catch (const Exception&) {
    }
}

void TqvSetPrinter::State::ReadDesignValue(TReader& Reader)
{
    try {
        Reader.ReadListBegin();
        FPrinterName = Reader.ReadString();
        const Integer orientation = Reader.ReadInteger();
        FPaperName = Reader.ReadString();
        FPaperNumber = Reader.ReadInteger();
        FBinNumber = Reader.ReadInteger();
        FDriverVersion = Reader.ReadInteger();
        Reader.ReadListEnd();
        FOrientation = Byte(orientation & 0xFF);
        FdsPrinterName = FPrinterName;
    } catch (const Exception&) {
        // A damaged entry keeps what was read of it; the reader continues after it.
    }
}

// --- Settings files -----------------------------------------------------------------------

bool TqvSetPrinter::SaveToFile(const String& AFile)
{
    if (FState->FPrintersCount == 0)
        return false;
    // The whole stream is made in memory first, so a fault while writing it touches no file.
    TMemoryStream stream;
    try {
        stream.WriteComponent(this);
    } catch (const Exception&) {
        return false;
    }
    try {
        stream.SaveToFile(AFile);
    } catch (const EWriteError&) {
        return false;
    }
    return true;
}

bool TqvSetPrinter::LoadFromFile(const String& AFile)
{
    if (FState->FPrintersCount == 0 || !FileExists(AFile))
        return false;
    TMemoryStream file;
    // A read that fails part way has taken some of the file's values already (a failed read
    // applies nothing to Printer()): they are put back, so the component stays as it was.
    const String name = Name();
    auto fields = std::tie(FState->FPrinterName, FState->FdsPrinterName, FState->FPrinterNumber,
                           FState->ASettings, FState->DevSize, FState->FOrientation, FState->FPaperName,
                           FState->FPaperNumber, FState->FBinNumber, FState->FDriverVersion);
    const auto kept =
        std::make_tuple(FState->FPrinterName, FState->FdsPrinterName, FState->FPrinterNumber,
                        FState->ASettings, FState->DevSize, FState->FOrientation, FState->FPaperName,
                        FState->FPaperNumber, FState->FBinNumber, FState->FDriverVersion);
    // A file that exists but cannot be opened (no right to read it, a FIFO, a device) raises
    // EFOpenError to the caller, before anything is read.
    file.LoadFromFile(AFile);
    try {
        file.ReadComponent(this);
    } catch (const Exception&) {
        fields = kept;
        SetName(name);
        return false;
    }
    return true;
}
