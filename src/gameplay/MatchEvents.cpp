/*
 * Two lists trade places at each take, so taken events stay readable until the next take or clear.
 */
#include "gameplay/MatchEvents.hpp"

void MatchEvents::record(const MatchEvent& event)
{
    if (pending.size() < maxPending)
        pending.push_back(event);
}

const std::vector<MatchEvent>& MatchEvents::take()
{
    taken.clear();
    taken.swap(pending);
    return taken;
}

void MatchEvents::clear()
{
    pending.clear();
    taken.clear();
}
