#include "foundation/Exceptions.h"

#include "foundation/Format.h"

namespace brelm {
namespace {

void replaceUnlessOwn(ApplicationException& exception, const FunctionId& entry) {
    const FunctionId raiser = exception.getFunctionId();
    if (!raiser.isImplementationOf(entry)) {
        // The raiser's function id tells where it happened; the message stays what it was.
        throw InternalException(exception.getMessage(), raiser);
    }
}

}  // namespace

AString FunctionId::getName() const {
    AString name;
    int templateDepth = 0;
    for (const char c : std::string_view(m_where.function_name())) {
        templateDepth += (c == '<') - (c == '>');
        if (templateDepth > 0 || c == '>') {
            continue;
        }
        if (c == '(') {
            break;
        }
        if (c == ' ') {
            name.clear();
        } else {
            name += c;
        }
    }
    return name;
}

bool FunctionId::isImplementationOf(const FunctionId& entry) const {
    const AString name = getName();
    const AString entryName = entry.getName();
    return name == entryName || name == entryName + '_';
}

ArgumentNullException::ArgumentNullException(const AString& argumentName, FunctionId raiser)
    : ArgumentException(argumentName, formatString("The argument \"%s\" is null.", argumentName), raiser) {}

void requireNamedValue(bool hasName, const char* argumentName, std::string_view enumName, FunctionId raiser) {
    if (!hasName) {
        throw ArgumentOutOfRangeException(argumentName, formatString("Please refer to %s.", enumName), raiser);
    }
}

void rethrowFromEntry(const FunctionId& entry) {
    try {
        throw;
    } catch (ArgumentException& exception) {
        replaceUnlessOwn(exception, entry);
        throw;
    } catch (InvalidOperationException& exception) {
        if (!exception.shouldPassThrough()) {
            replaceUnlessOwn(exception, entry);
        }
        throw;
    }
}

}  // namespace brelm
