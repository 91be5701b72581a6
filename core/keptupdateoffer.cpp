/*
 * Holds one wait state that registrationStarts sets, keep moves between kept and due, and take
 * reads and clears.
 */
#include "core/keptupdateoffer.h"

KeptUpdateOffer &KeptUpdateOffer::instance()
{
    static KeptUpdateOffer offer;
    return offer;
}

void KeptUpdateOffer::registrationStarts(bool devicePage)
{
    m_wait = devicePage ? Wait::DeviceListDue : Wait::NothingDue;
}

bool KeptUpdateOffer::keep(bool show)
{
    // No device list is due, so the caller shows or withdraws the offer at once.
    if (m_wait == Wait::NothingDue)
        return false;
    m_wait = show ? Wait::OfferKept : Wait::DeviceListDue;
    return show;
}

bool KeptUpdateOffer::take()
{
    const bool kept = m_wait == Wait::OfferKept;
    m_wait = Wait::NothingDue;
    return kept;
}
