#pragma once

#include <string>
#include <string_view>

namespace platform {

// The class library's error-status object: a thread's record of the last error
// reported on it and of the procedure that was running then. It starts with no
// error recorded.
class ErrorStatus {
public:
    void Record(int code, std::string_view text, std::string_view procedure);

    bool HasError() const { return m_hasError; }
    int Code() const { return m_code; }
    const std::string& Text() const { return m_text; }
    const std::string& Procedure() const { return m_procedure; }

private:
    bool m_hasError = false;
    int m_code = 0;
    std::string m_text;
    std::string m_procedure;
};

}  // namespace platform
