/*
 * Reads, writes and clears the registry's update-failure record. Every read goes through
 * ParseUpdateFailInfo, so an unparsable value counts as no record everywhere. Before an upgrade,
 * ArmUpdateFailInfo writes the record and returns the text it replaced. When the upgrade ends,
 * RestoreUpdateFailInfo or UpgradeSucceeded uses that text to put the earlier record back or
 * remove the armed one. RepairOffered combines the record check with the run state.
 */
#include "core/updatefailinfo.h"

#include "core/devicestate.h"
#include "core/registryvalues.h"
#include "platform/diagnostics.h"

#include <QStringList>

namespace {

// A decimal number that fits 32 bits, sign allowed.
bool number(const QString &item, int *value)
{
    bool ok = false;
    *value = item.toInt(&ok, 10);
    return ok;
}

} // namespace

bool ParseUpdateFailInfo(const QString &text, UpdateFailRecord *record)
{
    if (text.isEmpty())
        return false;
    const QStringList items = text.split(QLatin1Char(','));
    // Filled on the side, so a refused text leaves *record untouched.
    UpdateFailRecord parsed;
    // "210,1,5,7" passes; "210,1,5" has three items and "210,1,5,7," has five (the last one
    // empty), so both are refused.
    const bool ok = items.size() == 4 && number(items.at(0), &parsed.Target) &&
                    number(items.at(1), &parsed.ReceiverCode) && number(items.at(2), &parsed.Cid) &&
                    number(items.at(3), &parsed.Mid);
    if (!ok) {
        qCDebug(lcDiagnostics) << "UpdateFailInfo is not a failure record, ignored";
        return false;
    }
    *record = parsed;
    return true;
}

bool ReadUpdateFailRecord(UpdateFailRecord *record)
{
    return ParseUpdateFailInfo(RegistryValues::UpdateFailInfo(), record);
}

bool HasUpdateFailRecord()
{
    UpdateFailRecord record;
    return ReadUpdateFailRecord(&record);
}

QString UpdateFailInfoText(int target, int receiverCode, int cid, int mid)
{
    return QStringLiteral("%1,%2,%3,%4").arg(target).arg(receiverCode).arg(cid).arg(mid);
}

bool ArmUpdateFailInfo(const QString &record, QString *replaced)
{
    *replaced = RegistryValues::UpdateFailInfo();
    return RegistryValues::SetUpdateFailInfo(record);
}

bool RestoreUpdateFailInfo(const QString &replaced)
{
    // An empty text means there was no record before, so the value is removed rather than set to
    // "".
    return replaced.isEmpty() ? RegistryValues::RemoveUpdateFailInfo()
                              : RegistryValues::SetUpdateFailInfo(replaced);
}

bool UpgradeSucceeded(const QString &armed, const QString &replaced)
{
    UpdateFailRecord own;
    // An armed text that does not parse put nothing in the registry that this call could clear.
    if (!ParseUpdateFailInfo(armed, &own))
        return true;
    UpdateFailRecord current;
    // With no record, or only a record of the other target, there is nothing of this upgrade left
    // to remove.
    if (!ReadUpdateFailRecord(&current) || current.Target != own.Target)
        return true;
    // Overwritten rather than removed and written again: between the two writes the device that
    // still waits would have no record, and a full disk could keep it that way.
    UpdateFailRecord other;
    if (ParseUpdateFailInfo(replaced, &other) && other.Target != own.Target)
        return RegistryValues::SetUpdateFailInfo(replaced);
    return RegistryValues::RemoveUpdateFailInfo();
}

bool UpgradeSucceededIfStillItsOwn(const QString &armed, const QString &replaced)
{
    // Any other text means a later run has written its own record, and that record stays.
    if (RegistryValues::UpdateFailInfo() != armed)
        return true;
    return UpgradeSucceeded(armed, replaced);
}

bool RemoveUpdateFailInfoOf(int target)
{
    UpdateFailRecord record;
    if (ReadUpdateFailRecord(&record) && record.Target == target)
        return RegistryValues::RemoveUpdateFailInfo();
    return true;
}

bool FirmwareRunUnderWay()
{
    const DeviceState &s = *DeviceState::instance();
    // UpdateIdle is 0 from a run's start until its last stage has ended.
    return s.UpdateIdle.load() == 0 || s.AutoRepairRunning.load() != 0;
}

bool RepairOffered()
{
    return HasUpdateFailRecord() && !FirmwareRunUnderWay();
}
