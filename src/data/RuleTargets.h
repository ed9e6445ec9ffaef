#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class QImage;

namespace tirsa::db {
class Dataset;
}

namespace tirsa::data {

// The record rules reach windows only through these small interfaces: a window implements its
// hook, puts itself into its slot of RuleTargets when it is created and empties the slot when it
// is destroyed (TargetSlot does both). An empty slot means the window does not exist, and a rule
// that needs it does nothing. This keeps the data layer free of any window code.

struct WindowHook {
    virtual ~WindowHook() = default;
};

// A list window whose list query the rules close and open again.
struct ListWindowHook : virtual WindowHook {
    virtual void requeryList() = 0;
    // One row of the list's table saved or deleted, by its key; a list that can read that row
    // alone does so, the others are read again.
    virtual void listRowChanged(const QVariant& key)
    {
        Q_UNUSED(key);
        requeryList();
    }
};

// A list window with a picture box for the current row's photo.
struct PhotoWindowHook : virtual WindowHook {
    virtual void showPhoto(const QImage& image) = 0;
    virtual void clearPhoto() = 0;
};

struct PersonnelListHook : PhotoWindowHook, ListWindowHook {};

struct PersonnelRecordHook : virtual WindowHook {
    // The leave labels "Toplam Izin Kotası", "Kullanılan", "Kalan".
    virtual void setLeaveTotals(int quota, int used, int left) = 0;
    // First day of the pay period chosen in the salary tab's month list and year box.
    virtual QDate selectedPeriod() const = 0;
    virtual void runPeriodTotals(qint64 personId, const QDate& periodStart) = 0;
    // The day chosen in the travel tab's date box.
    virtual QDate selectedTravelDay() const = 0;
    virtual void runTravelTotals(qint64 personId, const QDate& day) = 0;
};

// EK-4, EK-5, EK-6 record windows: their premium-day query
// "Select * from VizitePuantaj Where PersonelID=:PerID", owned by the window.
struct PremiumDaysHook : virtual WindowHook {
    virtual db::Dataset* premiumDays() = 0;
};

// Leaving-declaration record window.
struct LeavingDeclarationHook : PremiumDaysHook {
    // The box "193 sayılı Gelir Vergisi Kanunun 31 inci maddesi kapsamında ise."
    virtual bool madde193Ticked() const = 0;
};

// Benefit-petition record window: its previous-jobs query
// "Select * from OncekiIS Where PersonelID=:PerID".
struct PreviousJobsHook : virtual WindowHook {
    virtual db::Dataset* previousJobs() = 0;
};

// EK-2 and EK-7 record windows: their "SSK Sicil No" text.
struct SicilNoHook : virtual WindowHook {
    virtual void setSskSicilNo(const QString& text) = 0;
};

// Vehicle record window: its vehicle-use and fuel lists.
struct VehicleRecordHook : virtual WindowHook {
    virtual void requeryUses() = 0;
    virtual void requeryFuel() = 0;
};

// One slot per window that a rule reaches.
struct RuleTargets {
    PersonnelListHook* personnelList = nullptr;     // FrmPersonel
    PhotoWindowHook* vehicleList = nullptr;         // FrmAraclar
    PersonnelRecordHook* personnelRecord = nullptr; // FrmPersonelKayit
    VehicleRecordHook* vehicleRecord = nullptr;     // FrmAraclarKayit

    PremiumDaysHook* viziteRecord = nullptr;      // EK-4
    PremiumDaysHook* viziteYakinRecord = nullptr; // EK-5
    PremiumDaysHook* yakinSaglikRecord = nullptr; // EK-6
    SicilNoHook* iseGirisRecord = nullptr;        // EK-2
    SicilNoHook* ek7Record = nullptr;             // EK-7
    LeavingDeclarationHook* iabRecord = nullptr;  // leaving declaration
    PreviousJobsHook* iabDilRecord = nullptr;     // benefit petition
    WindowHook* isAkitRecord = nullptr;           // service contract: existence only

    ListWindowHook* viziteList = nullptr;
    ListWindowHook* viziteYakinList = nullptr;
    ListWindowHook* yakinSaglikList = nullptr;
    ListWindowHook* iseGirisList = nullptr;
    ListWindowHook* ek7List = nullptr;
    ListWindowHook* iabList = nullptr;
    ListWindowHook* iabDilList = nullptr;
    ListWindowHook* isAkitList = nullptr;
};

// Fills a slot for as long as it lives; a window keeps one as a member:
//   TargetSlot<PersonnelListHook> m_slot{dm1.targets().personnelList, this};
template <typename Hook>
class TargetSlot {
public:
    TargetSlot(Hook*& slot, Hook* window)
        : m_slot(slot)
        , m_window(window)
    {
        m_slot = window;
    }
    ~TargetSlot()
    {
        if (m_slot == m_window) m_slot = nullptr;
    }
    TargetSlot(const TargetSlot&) = delete;
    TargetSlot& operator=(const TargetSlot&) = delete;

private:
    Hook*& m_slot;
    Hook* m_window;
};

} // namespace tirsa::data
