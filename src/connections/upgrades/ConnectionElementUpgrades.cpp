// Upgrades of documents that hold connections in older forms: tags of an earlier category, filters and schedules that
// name earlier categories, data stored under the schemas of connection types, connections that the fabrication model
// has not been given, and connections that did not yet override their types' parameters.

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/AtomKind.h"
#include "database/storage/ESSchemaStorage.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/views/DBViewSchedule.h"
#include "essentials/views/ParameterFilterElement.h"
#include "families/types/Family.h"
#include "foundation/Diagnostics.h"
#include "steel/SteelModelAccess.h"

namespace trabeon {

namespace {

/// The categories that older releases gave connections and their tags.
struct RenumberedCategory {
    // The category that is searched for and replaced.
    ElementId from;
    ElementId to;
};
// Filters and schedules both walk this table, so a pair added here takes effect in both upgrades.
// Neither target appears as a source, so no category is replaced twice in one pass.
constexpr std::array kRenumberedCategories{
    RenumberedCategory{CategoryId::retiredConnections, CategoryId::structuralConnections},
    RenumberedCategory{CategoryId::retiredConnectionTags, CategoryId::connectionTags}};

// Shared by the registration of the override upgrade and its request to the steel model, which
// must name the same upgrade.
constexpr const char* kOverrideUpgradeGuid = "D12D1707-C22A-4D80-98B3-F831E217F1AA";

// Removes whole families of the retired tag category instead of moving them to the new one.
// Filters and schedules that name that category are not deleted; they are renumbered by their own
// upgrades.
class removeStructuralConnectionHandlerTagsUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        // The ids are collected first and deleted together after the loop, so the document does
        // not lose families while they are being iterated.
        IdSet tagFamilies;
        for (const Family* family : doc.getAll<Family>()) {
            if (family->getFamilyCategoryId() == CategoryId::retiredConnectionTags) {
                tagFamilies.insert(family->getId());
            }
        }
        if (!tagFamilies.empty()) {
            doc.deleteElements(tagFamilies);
        }
        return DocumentUpgradeControl::done;
    }
};

/// Gives the fabrication model the detailed connections and their members, and drops what older releases stored
/// under the schemas of connection types.
class updateStructuralConnectionFabricationUpgrader : public DocumentUpgrader {
public:
    // Gathers two sets of ids in one pass: every connection, for erasing schemas, and the detailed
    // ones with their members, for the steel model. The model is served first and the old data is
    // erased last.
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        Arr<ElementId> connections;
        IdSet fabricated;
        for (const StructuralConnectionHandler* connection : doc.getAll<StructuralConnectionHandler>()) {
            connections.push_back(connection->getId());
            if (connection->isDetailed()) {
                addFabricated(*connection, fabricated);
            }
        }
        // With nothing to fabricate the model is not needed at all, and the schemas are erased
        // even if no model is registered.
        if (!fabricated.empty()) {
            ISteelModelCallback* model = steelModelCallback();
            // This return skips eraseTypeSchemas on purpose of order: the data stored under the
            // type schemas stays in the document as long as the model has not been given its
            // elements.
            if (!model) {
                dbgWarn("Null ExtModelCallback");
                return DocumentUpgradeControl::done;
            }
            model->addFabricationDataFromUpgrader(doc, fabricated);
            // Set just on the path where the model has received elements, so a document without
            // detailed connections does not raise the flag.
            StructuralConnectionUtil::setDoc2017Upgrade(true);
        }
        eraseTypeSchemas(doc, connections);
        return DocumentUpgradeControl::done;
    }

private:
    // Adds the placed whole-element members and the connection itself. For a placed connection
    // with two members, one of them a subelement, the set gains two ids: the other member and the
    // connection. Inserting the connection once per member is harmless, as a set holds an id once.
    static void addFabricated(const StructuralConnectionHandler& connection, IdSet& fabricated) {
        const ADocument& doc = connection.getDocument();
        for (const InputMemberId& member : connection.getInputMemberIds()) {
            const Element* element = doc.getElement(member.getElementId());
            // Subelement references, ids that no longer resolve and unplaced elements are left
            // out; the null test has to precede isUnplaced.
            if (!member.isSubelement() && element && !element->isUnplaced()) {
                fabricated.insert(member.getElementId());
            }
            if (!connection.isUnplaced()) {
                fabricated.insert(connection.getId());
            }
        }
    }

    // Works in two passes whose order matters. The first deletes the entity on each connection
    // while the type's schema can still be looked up; the second erases the schemas themselves,
    // after which the lookup in the first pass would have nothing to find.
    static void eraseTypeSchemas(ADocument& doc, const Arr<ElementId>& connections) {
        for (const ElementId id : connections) {
            // Connections are fetched again by id because the steel model has run since the ids
            // were collected. One that is gone gives null, which also makes the type null and
            // skips it.
            auto* connection = doc.get<StructuralConnectionHandler>(id);
            const auto* type = connection ? doc.get<StructuralConnectionHandlerType>(connection->getTypeId()) : nullptr;
            if (type && ESSchema::lookup(doc, type->getConnectionGuid())) {
                ESSchemaStorage::deleteEntity(*connection, type->getConnectionGuid());
            }
        }
        for (const StructuralConnectionHandlerType* type : doc.getAll<StructuralConnectionHandlerType>()) {
            if (ESSchema::lookup(doc, type->getConnectionGuid())) {
                ESSchemaStorage::eraseSchemaAndEntitiesFromHostDocumentFromUpgrade(doc, type->getConnectionGuid());
            }
        }
    }
};

class updateStructuralConnectionFiltersUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        // Without this record there is no list of known filters to go through, so the upgrade ends
        // early.
        const auto* filters = doc.getAppInfo<AllViewFiltersAppInfo>();
        if (!filters) {
            return DocumentUpgradeControl::done;
        }
        for (const auto& [name, id] : filters->getKnownFilters(ViewFilterKind::parameter)) {
            auto* filter = doc.get<ParameterFilterElement>(id);
            if (!filter) {
                continue;
            }
            // The changes are made on a local set and written back once at the end, so a filter
            // that names no retired category is never written to.
            IdSet categories = filter->getCategories();
            bool renumbered = false;
            for (const auto& [from, to] : kRenumberedCategories) {
                // The number of erased ids tells whether the filter named the old category. A set
                // of retiredConnections and one other category becomes structuralConnections and
                // that other one; if the new category was already there, the set still holds it
                // once.
                if (categories.erase(from) > 0) {
                    categories.insert(to);
                    renumbered = true;
                }
            }
            if (renumbered) {
                filter->setCategoriesForOldModels(categories);
            }
        }
        return DocumentUpgradeControl::done;
    }
};

class UpdateStructuralConnectionHandlerElementsUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        for (const StructuralConnectionHandler* connection :
             context.getDocument().getAll<StructuralConnectionHandler>()) {
            // No data of the connection is changed here; it is merely marked as touched, which
            // also works through a pointer to const.
            connection->markAtomTouched(AtomKind::element);
        }
        return DocumentUpgradeControl::done;
    }
};

/// Every connection comes to override its type's parameters. A type without parameters of its own takes those of
/// the first of its connections that still speaks for it; its connections are listed once.
class updateStructuralConnectionOverrideParamUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        if (doc.isFamilyOwned()) {
            return DocumentUpgradeControl::done;
        }
        // Connections are grouped first because the parameters are settled once per type, from the
        // group as a whole.
        Map<ElementId, Arr<StructuralConnectionHandler*>> byType;
        for (StructuralConnectionHandler* connection : doc.getAll<StructuralConnectionHandler>()) {
            byType[connection->getTypeId()].push_back(connection);
        }
        for (const auto& [typeId, connections] : byType) {
            overrideType(doc, typeId, connections);
        }
        // Comes after the loop so that the model is asked for its update when the types have their
        // parameters and the connections their flags. The flags are set even when there is no
        // model.
        if (ISteelModelCallback* model = steelModelCallback()) {
            model->requestSteelModelUpdateOnUpgrader(doc, GUIDvalue(kOverrideUpgradeGuid));
        }
        return DocumentUpgradeControl::done;
    }

private:
    // Handles one type with all its connections. A missing type, a missing model or a type that
    // already has parameters leaves the speaking set empty; the loop then does nothing but set the
    // flags.
    static void overrideType(ADocument& doc, ElementId typeId, const Arr<StructuralConnectionHandler*>& connections) {
        auto* type = doc.get<StructuralConnectionHandlerType>(typeId);
        ISteelModelCallback* model = steelModelCallback();
        IdSet speaking;
        // The order of the tests matters: type and model are checked before they are used, and the
        // search, which fills the speaking set, runs just for a type whose buffer is empty.
        const bool ownConnections = type && model && type->getDetailedParametersBufferSize() < 1 &&
                                    StructuralConnectionUtil::findConnectionsForTypeId(doc, typeId, true, speaking);
        // Without connections of its own, the one of the same provider type is asked once.
        bool standInAsked = ownConnections;
        auto next = speaking.begin();
        for (StructuralConnectionHandler* connection : connections) {
            if (connection->getOverrideTypeParams()) {
                continue;
            }
            // Moves on to the first speaking id that is not below this connection's id. The
            // iterator never goes back, so the pass relies on both sequences being in ascending
            // order.
            while (next != speaking.end() && *next < connection->getId()) {
                ++next;
            }
            const bool ask = next != speaking.end() && (ownConnections || !standInAsked);
            // A set that is not empty proves that type and model are valid, so both can be
            // dereferenced below. The size is read again on each turn: if connection 20 yields no
            // bytes, connection 30 may be asked, but once 20 has yielded some, 30 is not.
            if (ask && type->getDetailedParametersBufferSize() < 1) {
                standInAsked = true;
                takeParameters(doc, *type, *model, *next);
            }
            // Reached whether or not parameters were obtained, so every connection of the group
            // ends up overriding its type.
            connection->setOverrideTypeParams(true, false);
        }
    }

    static void takeParameters(ADocument& doc, StructuralConnectionHandlerType& type, ISteelModelCallback& model,
                               ElementId connectionId) {
        std::uint8_t* buffer = nullptr;
        // A size of zero or less leaves the type without parameters, which lets the caller try a
        // later connection. Otherwise the buffer goes back to the model that provided it, after
        // the type has been given the bytes.
        if (const int size = model.getDetailedParametersBuffer(doc, connectionId, buffer); size > 0) {
            type.setDetailedParameters(buffer, size, false);
            model.freeBuffer(buffer);
        }
    }
};

class updateStructuralConnectionSchedulesUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        for (DBViewSchedule* schedule : context.getDocument().getAll<DBViewSchedule>()) {
            for (const auto& [from, to] : kRenumberedCategories) {
                // The category is compared with each retired one, and a schedule that matches
                // neither is not written to.
                if (schedule->getSchema().getCategoryId() == from) {
                    schedule->setSchemaCategoryId(to);
                }
            }
        }
        return DocumentUpgradeControl::done;
    }
};

// Gives the member function the form of a free function on a reference, which forEachElement takes
// below.
void giveConnectionPatternHelper(StructuralConnectionHandler& connection) {
    connection.upgradeStructuralConnectionHandlerToHavePatternHelper();
}

const NamedUpgrade kRemoveConnectionTags{{"removeStructuralConnectionHandlerTags", ReleaseVersion{9},
                                          "7D4C8905-C607-45A5-BEAF-D3B93140FAFA", RunOn::allDocuments},
                                         stage<removeStructuralConnectionHandlerTagsUpgrader>()};
// The last argument names two other upgrades as predecessors, one about steel element tracking and
// one that deletes connection data.
const NamedUpgrade kUpdateConnectionFabrication{{"updateStructuralConnectionFabrication", ReleaseVersion{10},
                                                 "3E0EB36F-914C-4A86-A0AE-D9049AD36A93", RunOn::allDocuments},
                                                stage<updateStructuralConnectionFabricationUpgrader>(),
                                                {"AddSteelElementsTracking", "DeleteStructuralConnectionQuilletData"}};
const NamedUpgrade kUpdateConnectionFilters{{"updateStructuralConnectionFilters", ReleaseVersion{9},
                                             "E74FBD47-D159-49EC-B991-CC6C750D6F87", RunOn::allDocuments},
                                            stage<updateStructuralConnectionFiltersUpgrader>()};
const NamedUpgrade kUpdateConnectionElements{{"updateStructuralConnectionHandlerElements", ReleaseVersion{9},
                                              "8AC83B7A-D79A-413F-9645-89F88F2ED2DF", RunOn::allDocuments},
                                             stage<UpdateStructuralConnectionHandlerElementsUpgrader>()};
const NamedUpgrade kUpdateConnectionOverride{
    {"updateStructuralConnectionOverrideParam", ReleaseVersion{12}, kOverrideUpgradeGuid, RunOn::allDocuments},
    stage<updateStructuralConnectionOverrideParamUpgrader>()};
const NamedUpgrade kUpdateConnectionSchedules{{"updateStructuralConnectionSchedules", ReleaseVersion{9},
                                               "1838A1A2-4CA3-47DD-BCE4-17B9BD4D6DB4", RunOn::allDocuments},
                                              stage<updateStructuralConnectionSchedulesUpgrader>()};

// Registered by id alone, without a name or release, and applied to each
// StructuralConnectionHandler through the helper above.
const ElementClassUpgrade kConnectionPatternHelper{
    "98A5009D-A26A-46CD-BB09-A489C4BCE21C", forEachElement<StructuralConnectionHandler>(giveConnectionPatternHelper)};

const ObsoleteUpgrade kObsoleteConnectionClassUpgrades[]{
    ObsoleteUpgrade{"C13C900E-A65C-4DDF-A4C6-6150A3F253EA"},
    ObsoleteUpgrade{"840032B0-8999-434C-93D7-11CBD331CD45"},
    ObsoleteUpgrade{"EACDE0E3-B2AF-4085-8230-0A823F4A64EA"},
};

}  // namespace

}  // namespace trabeon
