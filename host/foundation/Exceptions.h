// The exceptions of the host and its modules, and the helper with which a public entry guards its body.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string_view>

#include "foundation/Containers.h"

namespace brelm {

/// The function in which an exception was raised. Parameters of this type default to the caller, so that a helper
/// which checks an argument for an entry takes one and raises in the entry's name.
class FunctionId {
public:
    FunctionId(std::source_location where = std::source_location::current()) : m_where(where) {}

    /// The qualified name, without result and parameters. A lambda has the name of the function that it is in.
    AString getName() const;
    const char* getFile() const { return m_where.file_name(); }
    int getLine() const { return static_cast<int>(m_where.line()); }

    /// True for the entry itself and for its body (the same name with a trailing underscore). A helper of the same
    /// source file may do the entry's work on data that the caller never gave, so it counts only through the id that
    /// it was handed.
    bool isImplementationOf(const FunctionId& entry) const;

private:
    std::source_location m_where;
};

/// The base of the exceptions that the host and its modules raise. It names the function that raised it.
class ApplicationException : public std::runtime_error {
public:
    explicit ApplicationException(const AString& message, FunctionId raiser = std::source_location::current())
        : std::runtime_error(message), m_raiser(raiser) {}

    AString getMessage() const { return what(); }
    const FunctionId& getFunctionId() const { return m_raiser; }
    void setFunctionId(const FunctionId& raiser) { m_raiser = raiser; }

private:
    FunctionId m_raiser;
};

/// An argument that the caller gave is unfit; the exception names it.
class ArgumentException : public ApplicationException {
public:
    ArgumentException(AString argumentName, const AString& message, FunctionId raiser = std::source_location::current())
        : ApplicationException(message, raiser), m_argumentName(std::move(argumentName)) {}

    const AString& getArgumentName() const { return m_argumentName; }

private:
    AString m_argumentName;
};

/// An argument that must not be null is.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const AString& argumentName, FunctionId raiser = std::source_location::current());
};

/// A number, index or enumerator lies outside what the argument may take.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException(AString argumentName, const AString& message,
                                FunctionId raiser = std::source_location::current())
        : ArgumentException(std::move(argumentName), message, raiser) {}
};

/// Arguments that are each fit do not fit together.
class ArgumentsInconsistentException : public ArgumentException {
public:
    ArgumentsInconsistentException(AString argumentName, const AString& message,
                                   FunctionId raiser = std::source_location::current())
        : ArgumentException(std::move(argumentName), message, raiser) {}
};

/// The operation cannot be done in the present state of the document or the object.
class InvalidOperationException : public ApplicationException {
public:
    explicit InvalidOperationException(const AString& message, FunctionId raiser = std::source_location::current())
        : ApplicationException(message, raiser) {}

    /// True for a fault of the outermost caller, however deep it is found. Public entries then let it through.
    virtual bool shouldPassThrough() const { return false; }
};

/// A document was changed where that is not allowed: outside a transaction, say.
class ModificationForbiddenException : public InvalidOperationException {
public:
    explicit ModificationForbiddenException(const AString& message, FunctionId raiser = std::source_location::current())
        : InvalidOperationException(message, raiser) {}

    bool shouldPassThrough() const override { return true; }
};

/// Something went wrong for which the caller is not to blame.
class InternalException : public ApplicationException {
public:
    explicit InternalException(const AString& message, FunctionId raiser = std::source_location::current())
        : ApplicationException(message, raiser) {}
};

/// A file cannot be read or written.
class FileException : public ApplicationException {
public:
    explicit FileException(const AString& message, FunctionId raiser = std::source_location::current())
        : ApplicationException(message, raiser) {}
};

/// Stored data is truncated or damaged.
class CorruptDataException : public FileException {
public:
    explicit CorruptDataException(const AString& message, FunctionId raiser = std::source_location::current())
        : FileException(message, raiser) {}
};

/// Stored data was written by a later version, or with a module that is not loaded.
class NewerDataException : public FileException {
public:
    explicit NewerDataException(const AString& message, FunctionId raiser = std::source_location::current())
        : FileException(message, raiser) {}
};

/// The argument, or `ArgumentNullException` for null.
template <class T>
T& requireNonNull(T* argument, const char* argumentName, FunctionId raiser = std::source_location::current()) {
    if (!argument) {
        throw ArgumentNullException(argumentName, raiser);
    }
    return *argument;
}

/// Throws `ArgumentOutOfRangeException` with "Please refer to <enumName>." unless the value has a name.
void requireNamedValue(bool hasName, const char* argumentName, std::string_view enumName,
                       FunctionId raiser = std::source_location::current());

/// Rethrows the exception being handled, or the `InternalException` that replaces it. See `publicEntry`.
[[noreturn]] void rethrowFromEntry(const FunctionId& entry);

/// Runs the body of a public entry, after the entry has checked its arguments:
///
///     return publicEntry([&] { return getStructuralSection_(doc, id); });
///
/// An `ArgumentException` or `InvalidOperationException` that the entry or its body raised passes, also from a helper
/// that raised it with the id that the entry or body handed it. One that another function raised deeper down is about
/// arguments that the caller never gave, and becomes an `InternalException` with the raiser's function id. All other
/// exceptions pass.
template <class Body>
decltype(auto) publicEntry(Body&& body, FunctionId entry = std::source_location::current()) {
    try {
        return body();
    } catch (const ApplicationException&) {
        rethrowFromEntry(entry);
    }
}

}  // namespace brelm
