// The errors that end a handler. Each carries the exact message that the
// application's error report shows; the report adds the closing period.
#pragma once

#include <stdexcept>
#include <string>

namespace tornavel {

// Base of every error the program raises on purpose.
class TornavelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed file operation. The codes are those of the classic DOS/Windows
// run-time library, because users and the message texts know them.
class IoError : public TornavelError {
public:
    explicit IoError(int code);
    // The message stays the fixed text; the file is kept for tools that
    // want to name it (the command line does).
    IoError(int code, std::string path);
    int Code() const noexcept { return code_; }
    const std::string& Path() const noexcept { return path_; }

    static constexpr int kFileNotFound = 2;
    static constexpr int kInvalidFilename = 3;
    static constexpr int kTooManyOpenFiles = 4;
    static constexpr int kAccessDenied = 5;
    static constexpr int kReadBeyondEnd = 100;
    static constexpr int kDiskFull = 101;
    static constexpr int kInvalidNumericInput = 106;

private:
    int code_;
    std::string path_;
};

// "File not found", "Disk full", ... or "I/O error %d".
std::string IoErrorMessage(int code);

// TextToInt's failure: "'%s' is not a valid integer value".
class ConversionError : public TornavelError {
public:
    explicit ConversionError(const std::string& text);
};

// Division of sizes in floating point by zero.
class FloatError : public TornavelError {
public:
    using TornavelError::TornavelError;
    static FloatError DivisionByZero();    // "Floating point division by zero"
    static FloatError InvalidOperation();  // "Invalid floating point operation" (0 / 0)
};

// "Unable to write to %s"
class SettingsWriteError : public TornavelError {
public:
    explicit SettingsWriteError(const std::string& path);
};

// "Failed to set data for '%s'"
class RegistryError : public TornavelError {
public:
    explicit RegistryError(const std::string& valueName);
};

// The text that the error report shows for a message: a "." is added unless
// the message already ends in "." or in a character ordered before it.
std::string ErrorReportText(const std::string& message);

}  // namespace tornavel
