/*
 * Builds the fixed message texts of the program's errors. IoError maps its numeric code to a
 * run-time library message, falling back to "I/O error" and the number, and keeps any path apart
 * from the message. ErrorReportText adds the closing period that the error report shows.
 */
#include "platform/errors.h"

#include <utility>

namespace tornavel {

std::string IoErrorMessage(int code) {
    switch (code) {
        case IoError::kFileNotFound:
            return "File not found";
        case IoError::kInvalidFilename:
            return "Invalid filename";
        case IoError::kTooManyOpenFiles:
            return "Too many open files";
        case IoError::kAccessDenied:
            return "File access denied";
        case IoError::kReadBeyondEnd:
            return "Read beyond end of file";
        case IoError::kDiskFull:
            return "Disk full";
        case IoError::kInvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

IoError::IoError(int code) : TornavelError(IoErrorMessage(code)), code_(code) {}

// The path is stored but not put into the message, so the same code always gives the same text.
IoError::IoError(int code, std::string path)
    : TornavelError(IoErrorMessage(code)), code_(code), path_(std::move(path)) {}

ConversionError::ConversionError(const std::string& text)
    : TornavelError("'" + text + "' is not a valid integer value") {}

FloatError FloatError::DivisionByZero() { return FloatError("Floating point division by zero"); }

FloatError FloatError::InvalidOperation() { return FloatError("Invalid floating point operation"); }

SettingsWriteError::SettingsWriteError(const std::string& path)
    : TornavelError("Unable to write to " + path) {}

RegistryError::RegistryError(const std::string& valueName)
    : TornavelError("Failed to set data for '" + valueName + "'") {}

std::string ErrorReportText(const std::string& message) {
    // A last byte at or below '.' in value, such as '!', ')' or a space, suppresses the period; an
    // empty message becomes ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) <= '.') return message;
    return message + ".";
}

}  // namespace tornavel
