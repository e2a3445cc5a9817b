#include "data/behaviour/flow_list.h"

cFlowList::Vector& cFlowList::Edit() {
    if (!m_flows) {
        m_flows = std::make_shared<Payload>(Vector());
    } else if (m_flows.use_count() > 1) {
        m_flows = std::make_shared<Payload>(m_flows->flows);
    } else {
        m_flows->bLoopsBounded = false;
    }
    return m_flows->flows;
}

const cFlowList::Vector& cFlowList::EmptyList() {
    static const Vector empty;
    return empty;
}
