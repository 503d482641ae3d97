#include "CupsJobs.h"

#include <cups/cups.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace cupstest {

namespace {

std::string printerUri(const std::string& queue) { return "ipp://localhost/printers/" + queue; }

ipp_t* request(ipp_op_t op, const std::string& queue)
{
    ipp_t* r = ippNewRequest(op);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).c_str());
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return r;
}

// The id of the job titled `title`, with its state; 0 when there is none.
int findJob(http_t* http, const std::string& queue, const std::string& title, int& state)
{
    ipp_t* r = request(IPP_OP_GET_JOBS, queue);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    const char* wanted[] = {"job-id", "job-name", "job-state"};
    ippAddStrings(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* answer = cupsDoRequest(http, r, "/");
    int id = 0;
    int jobId = 0;
    int jobState = 0;
    std::string name;
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        const char* attr = ippGetName(a);
        if (!attr) { // a group ends
            if (name == title)
                id = jobId, state = jobState;
            jobId = 0;
            name.clear();
            continue;
        }
        std::string n = attr;
        if (n == "job-id")
            jobId = ippGetInteger(a, 0);
        else if (n == "job-state")
            jobState = ippGetInteger(a, 0);
        else if (n == "job-name")
            name = ippGetString(a, 0, nullptr);
    }
    if (name == title)
        id = jobId, state = jobState;
    ippDelete(answer);
    return id;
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
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http)
        return fail(std::string("no scheduler at ") + cupsServer());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int id = 0;
    int state = 0;
    std::string output;
    while (std::chrono::steady_clock::now() < deadline) {
        id = findJob(http, queue, title, state);
        if (id > 0 && state >= IPP_JSTATE_CANCELED && state != IPP_JSTATE_COMPLETED)
            break;
        output = std::string(outputRoot) + "/" + queue + "/" + std::to_string(id) + ".pdf";
        if (id > 0 && state == IPP_JSTATE_COMPLETED && std::filesystem::exists(output)) {
            FinishedJob job;
            job.id = id;
            job.attributes = jobAttributes(http, queue, id);
            job.outputPath = output;
            job.filterOptions = readFile(std::string(outputRoot) + "/" + queue + "/" + std::to_string(id) + ".options");
            httpClose(http);
            return job;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    httpClose(http);
    return fail(id == 0 ? "no job titled \"" + title + "\" on " + queue
                        : "job " + std::to_string(id) + " ended in state " + std::to_string(state) + " without output");
}

} // namespace cupstest
