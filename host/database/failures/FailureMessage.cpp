/*
 * Builds a message through chained setters, turns it into text and decides whether it still
 * applies. The definition supplies the text resource and limits which resolution may be attached.
 * The commit relies on isStillRelevant to drop outdated messages, and on the ordering to recognise
 * identical ones.
 */
#include "database/failures/FailureMessage.h"

#include <algorithm>
#include <ostream>

#include "database/ADocument.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"

namespace brelm {

// Only the address of the definition is kept, so the definition must outlive the message.
FailureMessage::FailureMessage(const FailureDefinition& definition, IdSet failingElements) : m_definition(&definition) {
    setFailingElements(std::move(failingElements));
}

FailureMessage::FailureMessage(const FailureDefinition& definition, ElementId failingElement)
    : FailureMessage(definition, IdSet{failingElement}) {}

// A place that gets no string shows the definition's label, and strings that find no place follow the text.
AString FailureMessage::getText() const {
    constexpr std::string_view kPlace = "%s";
    AString text = loadString(m_definition->getMessageResource().name);
    const AString label =
        m_definition->getExtraString().isEmpty() ? "" : loadString(m_definition->getExtraString().name);

    auto string = m_strings.begin();
    for (std::size_t at = text.find(kPlace); at != AString::npos; at = text.find(kPlace, at)) {
        // Strings fill the places from left to right: "Enter a value between %s and %s." with "1"
        // and "5" gives "Enter a value between 1 and 5."
        const AString& filling = string == m_strings.end() ? label : *string++;
        text.replace(at, kPlace.size(), filling);
        // Skips the inserted text, so a "%s" inside a message string is not taken for another
        // place.
        at += filling.size();
    }
    for (; string != m_strings.end(); ++string) {
        if (!string->empty()) {
            // With the text "The sketch is empty." a spare string "A" gives "The sketch is empty.
            // A", or "The sketch is empty. L: A" if the label is "L".
            text += label.empty() ? " " + *string : " " + label + ": " + *string;
        }
    }
    return text;
}

FailureMessage& FailureMessage::setFailingElements(IdSet ids) {
    m_failingElements = std::move(ids);
    // An id without an element would make a message that concerns no element look as if it had
    // lost its elements, and isStillRelevant would drop it.
    m_failingElements.erase(kInvalidId);
    return *this;
}

FailureMessage& FailureMessage::addFailingElement(ElementId id) {
    if (id.isValid()) {
        m_failingElements.insert(id);
    }
    return *this;
}

FailureMessage& FailureMessage::addFailingLinkedRef(const LinkedRef& ref) {
    m_failingLinkedRefs.insert(ref);
    return *this;
}

FailureMessage& FailureMessage::setRefsToShow(IdSet ids) {
    m_refsToShow = std::move(ids);
    return *this;
}

IdSet FailureMessage::getElements() const {
    IdSet ids = m_failingElements;
    ids.insert(m_refsToShow.begin(), m_refsToShow.end());
    return ids;
}

FailureMessage& FailureMessage::setMessageStrings(Arr<AString> strings) {
    m_strings = std::move(strings);
    return *this;
}

FailureMessage& FailureMessage::addResolution(FailureResolutionType type, Owner<FailureResolution> resolution) {
    const std::optional<OfferedResolution>& offered = m_definition->getOfferedResolution();
    // typeid looks at the object's actual class, so a class derived from the offered one is
    // refused too. A refused resolution leaves the earlier one in place.
    if (resolution && offered && offered->type == type && offered->resolutionClass == typeid(*resolution)) {
        m_resolution = std::move(resolution);
    } else {
        dbgWarn(
            formatString("The failure %s does not offer this resolution.", m_definition->getMessageResource().name));
    }
    return *this;
}

FailureMessage& FailureMessage::addDeleteResolution() {
    // Takes the failing elements as they are now, so set them first. With none, DeleteElements
    // reports that it is not needed and the message is dropped at the commit.
    return addResolution(FailureResolutionType::deleteElements, std::make_unique<DeleteElements>(m_failingElements));
}

AString FailureMessage::getResolutionCaption() const {
    // A resolution is stored only if the definition offers one, so the optional has a value here.
    return m_resolution ? loadString(m_definition->getOfferedResolution()->caption.name) : AString{};
}

FailureMessage& FailureMessage::setValidator(Validator validator) {
    m_validator = std::move(validator);
    return *this;
}

FailureMessage& FailureMessage::setShouldIgnoreAtoms(bool ignore) {
    m_ignoreAtoms = ignore;
    return *this;
}

bool FailureMessage::isStillRelevant(const ADocument& doc) const {
    const auto exists = [&](ElementId id) { return doc.isElementValid(id); };
    // One surviving element is enough: of 5 and 9, deleting 5 keeps the message, deleting both
    // drops it. A message without failing elements cannot lose them.
    const bool lostItsElements = !m_failingElements.empty() && std::ranges::none_of(m_failingElements, exists);
    return !lostItsElements && (!m_resolution || m_resolution->isCallbackStillNecessary(doc)) &&
           (!m_validator || m_validator(doc, *this));
}

std::strong_ordering FailureMessage::operator<=>(const FailureMessage& other) const {
    const auto identity = [](const FailureMessage& message) {
        // Resolution, validator and the atom flag are left out: messages that differ only in these
        // count as duplicates, and the first one posted is shown.
        return std::tie(message.getFailureDefinitionId(), message.m_failingElements, message.m_refsToShow,
                        message.m_failingLinkedRefs, message.m_strings);
    };
    return identity(*this) <=> identity(other);
}

std::ostream& operator<<(std::ostream& out, const FailureMessage& message) {
    out << message.getText();
    for (const ElementId id : message.getElements()) {
        out << " #" << id;
    }
    return out;
}

}  // namespace brelm
