#pragma once

#include "core/record/flashdatamap.h"

#include <QString>
#include <QStringList>

// The last known configuration record of every device the program has shown, one file per
// device in <UserDir>/Device_Info: the pages show it while the device is offline.
//
// File layout (10432 bytes), a data-stream byte block so that files written by earlier versions
// stay readable: the block length as unsigned 32-bit big-endian (10428), then the record's bytes
// exactly as in memory. No magic, version or device identifier.

// <UserDir>/Device_Info, where the caches are kept.
QString DeviceCacheFolder();

// "Device_CID" + customer + "_MID" + model + ".bin", each as at least two upper-case hexadecimal
// digits (customer 0x0A, model 3: "Device_CID0A_MID03.bin").
QString DeviceCacheFileName(int cid, int mid);
// Whether `name` is one DeviceCacheFileName gives: a name the program may know a mouse by.
bool IsDeviceCacheFileName(const QString &name);

// The cache file name of the device selected now. The program tells devices apart by it wherever
// it keeps something for one device: two devices of one model share it.
QString SelectedDeviceCacheName();

// The full path of cache file `name` inside <UserDir>/Device_Info.
QString DeviceCachePath(const QString &name);

// The names of the cache files in <UserDir>/Device_Info: plain files named as DeviceCacheFileName
// names them, by name.
QStringList DeviceCacheNames();

// Writes `record` to cache file `name`, replacing any earlier file as a whole: an interrupted save
// leaves the previous file. Returns false when the file could not be written or `name` is empty
// (the folder is made at start-up; a missing one is not recreated here), and leaves as it is a
// cache that cannot be read, one far larger than a cache and anything other than a file, each
// named once on standard error (WholeFile::keeps). May run on the device service thread.
bool SaveDeviceCache(const QString &name, FlashDataMap record);

// Reads cache file `name` into *destination. Only a whole record counts: no name (no device
// selected), a missing file, a file that cannot be read or something other than a regular file
// (left as it is and named once on standard error, WholeFile::read), a file far larger than a
// cache (over 1 MiB, likewise), an empty, short or truncated block gives false and leaves
// *destination untouched; a longer block gives its first 10428 bytes. May run on the device
// service thread.
bool LoadDeviceCache(const QString &name, FlashDataMap *destination);
