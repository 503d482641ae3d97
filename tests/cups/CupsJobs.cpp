// SPDX-License-Identifier: MIT
#include "CupsJobs.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Streams.h"
#include "platform/spool/Printers.h"

#include <cups/cups.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace cupstest {

void DrawNoisePage()
{
    // A 24-bit BMP of 1400 x 1400 random pixels (rows of 4200 bytes, no padding).
    constexpr std::uint32_t kSide = 1400;
    constexpr std::uint32_t kRow = kSide * 3;
    std::vector<std::uint8_t> bmp(54 + std::size_t(kRow) * kSide);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, std::uint32_t(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kSide);
    put32(22, kSide);
    bmp[26] = 1;  // planes
    bmp[28] = 24; // bits per pixel
    put32(34, kRow * kSide);
    std::mt19937 noise(31);
    for (std::size_t i = 54; i < bmp.size(); ++i)
        bmp[i] = std::uint8_t(noise());
    TMemoryStream stream;
    stream.WriteBuffer(bmp.data(), Int64(bmp.size()));
    stream.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    Printer()->Canvas()->StretchDraw(TRect{0, 0, Integer(kSide), Integer(kSide)}, &bitmap);
}

namespace {

std::string printerUri(const std::string& queue)
{
    return "ipp://localhost/printers/" + queue;
}

ipp_t* request(ipp_op_t op, const std::string& queue)
{
    ipp_t* r = ippNewRequest(op);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).c_str());
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return r;
}

std::string lastError;

std::map<std::string, std::string> jobAttributes(http_t* http, const std::string& queue, int id);

// The id of the job titled `title`, with its state; 0 when there is none. Get-Jobs leaves out
// the name of a finished job whose attributes the scheduler has put aside, so each job's
// name comes from Get-Job-Attributes, which brings them back.
int findJob(http_t* http, const std::string& queue, const std::string& title, int& state)
{
    ipp_t* r = request(IPP_OP_GET_JOBS, queue);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
    ipp_t* answer = cupsDoRequest(http, r, "/");
    if (!answer || ippGetStatusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE)
        lastError = cupsLastErrorString();
    std::vector<int> ids;
    for (ipp_attribute_t* a = ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER); a;
         a = ippFindNextAttribute(answer, "job-id", IPP_TAG_INTEGER))
        ids.push_back(ippGetInteger(a, 0));
    ippDelete(answer);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        std::map<std::string, std::string> attributes = jobAttributes(http, queue, *it);
        if (attributes["job-name"] == title) {
            state = std::atoi(attributes["job-state"].c_str());
            if (state == 0) // the text form names the state
                state = ippEnumValue("job-state", attributes["job-state"].c_str());
            return *it;
        }
    }
    return 0;
}

std::map<std::string, std::string> jobAttributes(http_t* http, const std::string& queue, int id)
{
    ipp_t* r = request(IPP_OP_GET_JOB_ATTRIBUTES, queue);
    ippAddInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    ipp_t* answer = cupsDoRequest(http, r, "/");
    std::map<std::string, std::string> attributes;
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        if (!ippGetName(a) || ippGetGroupTag(a) != IPP_TAG_JOB)
            continue;
        std::array<char, 4096> text{};
        ippAttributeString(a, text.data(), text.size());
        attributes[ippGetName(a)] = text.data();
    }
    ippDelete(answer);
    return attributes;
}

// The queue's state and its message ("idle", "stopped: Filter failed"...), for a report.
std::string queueState(const std::string& queue)
{
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http)
        return "no scheduler";
    ipp_t* r = request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    ipp_t* answer = cupsDoRequest(http, r, "/");
    std::string state;
    std::array<char, 1024> text{};
    for (const char* name : {"printer-state", "printer-state-reasons", "printer-state-message"}) {
        if (ipp_attribute_t* a = ippFindAttribute(answer, name, IPP_TAG_ZERO)) {
            ippAttributeString(a, text.data(), text.size());
            state += std::string(state.empty() ? "" : ", ") + name + "=" + text.data();
        }
    }
    ippDelete(answer);
    httpClose(http);
    return state;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string UniqueTitle(const std::string& stem)
{
    static std::atomic<int> counter{0};
    return stem + " " + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

std::optional<FinishedJob> WaitForJob(const std::string& queue, const std::string& title, std::string* why)
{
    const char* outputRoot = std::getenv("QVPREV_CUPS_OUTPUT");
    auto fail = [&](const std::string& reason) -> std::optional<FinishedJob> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (!outputRoot)
        return fail("QVPREV_CUPS_OUTPUT is not set: run the test through ctest -L cups");
    // A job takes well under a second; the bound leaves room for a loaded machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int id = 0;
    int state = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // A fresh connection for every look: one the scheduler dropped never sticks.
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                    5000, nullptr);
        if (!http) {
            lastError = std::string("no scheduler at ") + cupsServer();
        } else {
            id = findJob(http, queue, title, state);
            const std::string stem = std::string(outputRoot) + "/" + queue + "/" + std::to_string(id);
            const std::string output = std::filesystem::exists(stem + ".ras") ? stem + ".ras" : stem + ".pdf";
            if (id > 0 && state == IPP_JSTATE_COMPLETED && std::filesystem::exists(output)) {
                FinishedJob job;
                job.id = id;
                job.attributes = jobAttributes(http, queue, id);
                job.outputPath = output;
                job.filterOptions = readFile(stem + ".options");
                httpClose(http);
                return job;
            }
            httpClose(http);
            if (id > 0 && state >= IPP_JSTATE_CANCELED && state != IPP_JSTATE_COMPLETED)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string seen =
        id == 0 ? "no job titled \"" + title + "\" on " + queue + " (" + lastError + ")"
                : "job " + std::to_string(id) + " in state " + std::to_string(state) + ", no output";
    return fail(seen + "; queue " + queue + ": " + queueState(queue));
}

} // namespace cupstest
