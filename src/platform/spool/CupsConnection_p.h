// A connection to the CUPS scheduler that gives up after 2 seconds without an answer.
#pragma once

#include <cups/cups.h>

#include <string>

namespace platform::spool {

class CupsConnection {
public:
    static constexpr int kTimeoutMs = 2000;

    // Connects to the scheduler that libcups names (CUPS_SERVER, client.conf, the local socket).
    CupsConnection();
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    http_t* get() const { return http_; }

private:
    http_t* http_ = nullptr;
};

// The last libcups error as text.
std::string CupsLastError();

} // namespace platform::spool
