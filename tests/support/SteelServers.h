// Servers of the module's steel services, as an add-in registers them: each presents itself, keeps what it was handed,
// and, when it is told to work, does what its window would let a user do: draw a hole smaller or larger, change the
// ranges of applicability of a connection's type, or a connection's plate thickness. It can be told to refuse, or to
// throw once it has done its work.
//
//     Arr<GUIDvalue> handed;
//     addSteelServer<HoleServer>(handed, {.works = true});
//     defineHole(project, {beam, 1});
#pragma once

#include "database/services/ExternalServiceRegistry.h"
#include "foundation/Exceptions.h"
#include "steel/services/HoleDefinitionService.h"
#include "steel/services/ModifyConnectionParametersService.h"
#include "steel/services/ModifyConnectionRangesService.h"

namespace trabeon {

class StructuralConnectionHandlerType;

/// What a server presents, and what it does with the work it is handed.
struct Presented {
    GUIDvalue serverId{"00000000-0000-0000-0000-0000000000C0"};
    AString name = "Checker";
    AString description = "Steel";
    AString vendor = "ACME";
    /// Whether it changes the model as its window would; a server that does not only answers.
    bool works = false;
    /// Thrown as an `ApplicationException` when not empty, after the work.
    AString throws;
    /// The answer of a server that does not work. One that works answers whether the work could be done.
    bool answer = true;
    /// How much a hole grows, about its middle.
    double holeScale = 0.5;
};

template <class Interface>
class Server : public Interface {
public:
    Server(const Presented& presented, Arr<GUIDvalue>& handed) : m_presented(presented), m_handed(handed) {}

    GUIDvalue getServerId() const override { return m_presented.serverId; }
    AString getName() const override { return m_presented.name; }
    AString getDescription() const override { return m_presented.description; }
    AString getVendorId() const override { return m_presented.vendor; }

protected:
    /// Keeps what it was handed, does the work if it is told to, and throws if it is told to.
    template <class Work>
    bool answer(const GUIDvalue& handed, Work&& work) {
        m_handed.push_back(handed);
        const bool answer = m_presented.works ? work() : m_presented.answer;
        if (!m_presented.throws.empty()) {
            throw ApplicationException(m_presented.throws);
        }
        return answer;
    }
    bool answer(const GUIDvalue& handed) {
        return answer(handed, [] { return true; });
    }
    const Presented& presented() const { return m_presented; }

private:
    Presented m_presented;
    Arr<GUIDvalue>& m_handed;
};

/// Draws the hole larger or smaller about its middle, on the members it cuts. Refuses an object that is no hole.
struct HoleServer : Server<IHoleDefinitionServer> {
    using Server::Server;
    bool holeDefinition_(HoleDefinitionServiceData& data) override;
};

/// Gives the type of the connection ranges of applicability one step wider than it had.
struct RangesServer : Server<IModifyConnectionRangesServer> {
    using Server::Server;
    bool modifyConnectionRanges_(ModifyConnectionRangesServiceData& data) override;
};

/// Makes the plates of the connection thicker, by a sixty-fourth of a foot.
struct ParametersServer : Server<IModifyConnectionParametersServer> {
    using Server::Server;
    bool modifyConnectionParameters_(ModifyConnectionParametersServiceData& data) override;
};

/// Registers the server, which then runs in place of any other of its service.
template <class S>
bool addSteelServer(Arr<GUIDvalue>& handed, const Presented& presented = {}) {
    Owner<S> server = std::make_unique<S>(presented, handed);
    const ExternalServiceId service = server->getServiceId();
    return ExternalServiceRegistry::addServer(service, std::move(server));
}

/// The three services of the servers above, so that a test can remove what it registered.
inline const ExternalServiceId kSteelDialogServices[] = {BuiltInExternalServices::HoleDefinitionService,
                                                         BuiltInExternalServices::ModifyConnectionRangesService,
                                                         BuiltInExternalServices::ModifyConnectionParametersService};

/// The width that `RangesServer` gives as the ranges of a type, in its own text; 0 for a type that has none.
int rangesWidth(const StructuralConnectionHandlerType& type);

}  // namespace trabeon
