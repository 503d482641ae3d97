// SPDX-License-Identifier: MIT
#include "platform/spool/CupsSubmission_p.h"

#include "platform/rtl/Messages_p.h"
#include "platform/rtl/System.h"
#include "platform/spool/CupsConnection_p.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::spool {

namespace {

using Clock = std::chrono::steady_clock;

// How long a submission whose caller stopped waiting may still wait for the scheduler, to
// cancel the job it may have made.
constexpr std::chrono::seconds kWindUp{60};

// What a submission on a thread of its own and the caller watching it share.
class Watch {
public:
    // The scheduler took a step: the caller waits another 2 seconds.
    void Answered()
    {
        std::lock_guard lock(mutex_);
        last_ = Clock::now();
        changed_.notify_all();
    }
    Clock::time_point LastAnswer() const
    {
        std::lock_guard lock(mutex_);
        return last_;
    }
    bool Abandoned() const
    {
        std::lock_guard lock(mutex_);
        return abandoned_;
    }
    void Finish(std::optional<std::string> failure)
    {
        std::lock_guard lock(mutex_);
        failure_ = std::move(failure);
        done_ = true;
        changed_.notify_all();
    }
    bool Done() const
    {
        std::lock_guard lock(mutex_);
        return done_;
    }
    // For the caller: waits while the scheduler answers. Nothing when the submission finished
    // (its failure, or nothing), else marks it abandoned and returns false.
    bool WaitWhileAnswered(std::optional<std::string>& failure)
    {
        std::unique_lock lock(mutex_);
        while (!done_) {
            if (changed_.wait_until(lock, last_ + kCupsTimeout) == std::cv_status::timeout && !done_ &&
                Clock::now() >= last_ + kCupsTimeout) {
                abandoned_ = true;
                return false;
            }
        }
        failure = failure_;
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Clock::time_point last_ = Clock::now();
    bool done_ = false;
    bool abandoned_ = false;
    std::optional<std::string> failure_;
};

// Submissions whose caller stopped waiting, still winding up. The process joins them when it
// exits (each ends within kWindUp of the scheduler's last answer), and reaps finished ones
// whenever another is added.
class WindingUp {
public:
    ~WindingUp()
    {
        std::lock_guard lock(mutex_);
        for (Entry& e : entries_)
            e.thread.join();
    }
    void Add(std::thread thread, std::shared_ptr<const Watch> watch)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [](Entry& e) {
            if (!e.watch->Done())
                return false;
            e.thread.join();
            return true;
        });
        entries_.push_back(Entry{std::move(thread), std::move(watch)});
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<const Watch> watch;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

WindingUp& SharedWindingUp()
{
    static WindingUp w;
    return w;
}

// What the connection's waits look at: while the document is on its way, a caller that
// stopped waiting ends the wait at once (the scheduler then gets an unfinished request and
// makes no job); otherwise a wait goes on until the scheduler has been silent for kWindUp.
struct WaitRule {
    Watch* watch;
    bool uploading = true;
};

int KeepWaiting(http_t*, void* data)
{
    const WaitRule& rule = *static_cast<const WaitRule*>(data);
    if (rule.uploading && rule.watch->Abandoned())
        return 0;
    return Clock::now() - rule.watch->LastAnswer() < kWindUp ? 1 : 0;
}

// What went wrong with the connection or the request, as a sentence for the user.
std::string Fault(http_t* http, const char* step)
{
    const int error = httpError(http);
    // Broken, reset or refused on reconnecting (libcups says "host is down" for a socket that no
    // one listens on any more): the scheduler is gone.
    if (error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ECONNREFUSED ||
        error == EHOSTDOWN)
        return std::string("The CUPS scheduler closed the connection ") + step +
               " (it stopped or restarted): the document was not printed";
    if (error == ETIMEDOUT)
        return std::string("The CUPS scheduler stopped answering ") + step + ": the document was not printed";
    return std::string("The CUPS scheduler did not take the document: ") + CupsLastError();
}

void CancelJob(int jobId)
{
    CupsConnection other(kWindUp);
    if (!other)
        return;
    ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d",
                     jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(other.Get(), request, "/jobs/"));
}

// How long a job the scheduler took is watched for a failure of the queue's filters or device:
// a job that the device refuses (a destination that cannot be written, a printer that is off)
// is held, stopped or aborted within moments, while one still printing after this is on its way.
constexpr std::chrono::milliseconds kWatchJob{2500};

// Watches a job after the scheduler took it: nothing when it completed or is still being
// printed after kWatchJob, else why the queue could not print it (the queue's own message).
std::optional<std::string> WatchJob(http_t* http, const std::string& uri, int jobId, Watch& watch)
{
    const auto until = Clock::now() + kWatchJob;
    while (Clock::now() < until && !watch.Abandoned()) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        static const char* const wanted[] = {"job-state", "job-printer-state-message", "time-at-processing"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                      wanted);
        ipp_t* answer = cupsDoRequest(http, request, "/");
        if (!answer)
            return std::nullopt; // the job was taken; a watch that cannot look says nothing
        watch.Answered();
        const auto state =
            ipp_jstate_t(ippGetInteger(ippFindAttribute(answer, "job-state", IPP_TAG_ENUM), 0));
        const char* message =
            ippGetString(ippFindAttribute(answer, "job-printer-state-message", IPP_TAG_TEXT), 0, nullptr);
        // Processed once: a job waiting again was sent back by its filters or device. One that
        // never ran and waits is held by the queue's policy (release printing), not by a fault.
        const bool processed =
            ippGetInteger(ippFindAttribute(answer, "time-at-processing", IPP_TAG_INTEGER), 0) > 0;
        const std::string why = message && *message ? message : "";
        ippDelete(answer);
        if (state == IPP_JSTATE_COMPLETED)
            return std::nullopt;
        if (state == IPP_JSTATE_STOPPED || state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED ||
            (processed && (state == IPP_JSTATE_HELD || state == IPP_JSTATE_PENDING)))
            return "The printer's queue could not print the document" +
                   (why.empty() ? std::string() : " (" + why + ")");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

// The Print-Job request: the job's attributes, then the document. Returns what went wrong, or
// nothing when the scheduler took the job.
std::optional<std::string> Submit(const CupsSubmission& job, std::ifstream& pdf, const std::string& server,
                                  Watch& watch)
{
    cupsSetServer(server.c_str());
    CupsConnection connection(kWindUp);
    if (!connection)
        return std::string("Cannot reach the CUPS scheduler: ") + std::strerror(errno ? errno : ECONNREFUSED);
    http_t* http = connection.Get();
    WaitRule rule{&watch};
    httpSetTimeout(http, 0.1, KeepWaiting, &rule);
    watch.Answered();

    const std::string resource = "/printers/" + job.queue;
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "%s",
                     resource.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.title.c_str());
    // document-format as an option: the operation group's encoding adds one of its own otherwise.
    cups_option_t* options = nullptr;
    int count = cupsAddOption("document-format", CUPS_FORMAT_PDF, 0, &options);
    for (const auto& [name, value] : job.options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);
    const http_status_t sent = cupsSendRequest(http, request, resource.c_str(), CUPS_LENGTH_VARIABLE);
    ippDelete(request);
    if (watch.Abandoned())
        return std::nullopt; // no one to tell; the unfinished request makes no job
    if (sent != HTTP_STATUS_CONTINUE)
        return Fault(http, "before it took the document");
    watch.Answered();

    std::vector<char> buffer(64 * 1024);
    while (pdf) {
        pdf.read(buffer.data(), std::streamsize(buffer.size()));
        const std::streamsize n = pdf.gcount();
        if (n > 0 && cupsWriteRequestData(http, buffer.data(), std::size_t(n)) != HTTP_STATUS_CONTINUE)
            return watch.Abandoned() ? std::nullopt
                                     : std::optional(Fault(http, "while the document was being sent"));
        if (watch.Abandoned())
            return std::nullopt;
        watch.Answered();
    }
    if (pdf.bad())
        return std::string("The rendered document could not be read back: the document was not printed");
    // The end of the document: only from here on can the scheduler make a job of it.
    if (httpWrite2(http, "", 0) < 0 || watch.Abandoned())
        return watch.Abandoned() ? std::nullopt
                                 : std::optional(Fault(http, "while the document was being sent"));
    rule.uploading = false;
    watch.Answered();

    ipp_t* response = cupsGetResponse(http, resource.c_str());
    const ipp_status_t status = cupsLastError();
    ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    const int jobId = id ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    // A job the scheduler made after the caller was told it failed would print all the same.
    if (watch.Abandoned()) {
        if (jobId > 0)
            CancelJob(jobId);
        return std::nullopt;
    }
    if (!response)
        return Fault(http, "before it took the document");
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::string("The CUPS scheduler did not take the document: ") + CupsLastError();
    // A job the queue cannot print would wait in it without a word (held for a retry, or
    // stopped): the user is told, and the job does not print by surprise later.
    if (jobId > 0) {
        if (std::optional<std::string> failed = WatchJob(http, uri, jobId, watch)) {
            CancelJob(jobId);
            return failed;
        }
    }
    return std::nullopt;
}

} // namespace

void SubmitToCups(CupsSubmission submission)
{
    auto pdf = std::make_shared<std::ifstream>(submission.pdfPath, std::ios::binary);
    if (!*pdf)
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP(
            "qvprev", "The rendered document could not be read back: the document was not printed")));
    auto watch = std::make_shared<Watch>();
    std::thread worker([job = std::move(submission), pdf, server = std::string(cupsServer()),
                        watch]() mutable { watch->Finish(Submit(job, *pdf, server, *watch)); });
    std::optional<std::string> failure;
    if (!watch->WaitWhileAnswered(failure)) {
        SharedWindingUp().Add(std::move(worker), watch);
        throw EPrinter(platform::Message(QT_TRANSLATE_NOOP(
            "qvprev",
            "The CUPS scheduler does not answer (silent for 2 seconds): the document was not printed")));
    }
    worker.join();
    if (failure)
        throw EPrinter(FromUtf8(*failure));
}

} // namespace platform::spool
