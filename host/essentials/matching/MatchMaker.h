// Match making pairs changed elements with their neighbours. A match maker names two lists of elements and is handed
// each pair of one from either list that lie within its tolerance, and of which at least one has changed.
#pragma once

#include <optional>

#include "foundation/ElementId.h"
#include "foundation/Err.h"

namespace brelm {

class ADocument;
class ARuntimeClass;
class Element;
class UpdateElementsRelationsContext;
enum class StructType;

/// A candidate for one of the lists.
class MatchMakerElemData {
public:
    MatchMakerElemData(Element& element, bool changed) : m_element(element), m_changed(changed) {}

    Element& getElement() const { return m_element; }
    /// The element if it is one of the changed ones, which arrive linked to it; null for a mere neighbour.
    Element* getLinkedElement() const { return m_changed ? &m_element : nullptr; }
    /// Whether it is part of the model: placed, permanent, no dummy and no part of a family.
    bool isEligible() const;

private:
    Element& m_element;
    bool m_changed;
};

/// Narrows down the candidates of one list.
class MatchMakerListDefHelper {
public:
    virtual bool filter(const MatchMakerElemData& candidate) const = 0;

protected:
    ~MatchMakerListDefHelper() = default;
};

/// An element that a list can ask for by its structural type.
class HasStructType {
public:
    virtual StructType getStructType() const = 0;

protected:
    ~HasStructType() = default;
};

enum class MatchMakerBehavior {
    TwoLists = 0,  ///< changed elements of either list meet the elements of the other
    OneList = 1,   ///< both lists are the same, so each pair comes once, in direction 1
};

class MatchMaker {
public:
    MatchMaker(MatchMakerBehavior behavior, double tolerance) : m_behavior(behavior), m_tolerance(tolerance) {}
    virtual ~MatchMaker() = default;

    /// How near, in feet, two elements must come to be matched.
    double getTolerance() const { return m_tolerance; }
    /// During `makeMatch`: 1 when the changed element is of the first list, 2 when it is of the second.
    int getCurrentDirection() const { return m_direction; }

    // What an element of each list must be, asked once for each direction of a run. Null and nothing accept all.
    virtual const ARuntimeClass* getClassDir1() const { return nullptr; }
    virtual const ARuntimeClass* getClassDir2() const { return nullptr; }
    virtual const MatchMakerListDefHelper* getListDefHelperDir1() const { return nullptr; }
    virtual const MatchMakerListDefHelper* getListDefHelperDir2() const { return nullptr; }
    virtual bool mustBeCurveDrivenDir2() const { return false; }
    virtual std::optional<StructType> getStructTypeDir2() const { return std::nullopt; }
    /// Whether it also runs while a document is being opened.
    virtual bool runOnOptimizedLoad() const { return false; }

    /// An error ends the run.
    virtual Err makeMatch(ADocument& doc, const MatchMakerElemData& changed, const MatchMakerElemData& other) = 0;

    /// Hands over the pairs in the order of their ids. Elements are near each other when their bounding boxes are.
    Err run(ADocument& doc, const IdSet& changedIds);

private:
    Err runDirection(ADocument& doc, const IdSet& changedIds);

    MatchMakerBehavior m_behavior;
    double m_tolerance;
    int m_direction = 1;
};

/// A static object of a derived class takes part in every run. Runs ask the factories in the order of their names.
class MatchMakerFactoryBase {
public:
    explicit MatchMakerFactoryBase(const AString& name);
    MatchMakerFactoryBase(const MatchMakerFactoryBase&) = delete;
    MatchMakerFactoryBase& operator=(const MatchMakerFactoryBase&) = delete;
    virtual ~MatchMakerFactoryBase();

    static Arr<const MatchMakerFactoryBase*> getFactories();

    /// Null for a run that it takes no part in.
    virtual Owner<MatchMaker> createMatchMaker(const UpdateElementsRelationsContext& context) const = 0;

private:
    AString m_name;
};

}  // namespace brelm
