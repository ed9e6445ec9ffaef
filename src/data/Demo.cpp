/*
 * Fills a personnel-and-fleet database with random sample data: a second login, reference lists,
 * companies, persons with their pay, leave and official forms, and vehicles with their logs.
 * fillDemo works in two passes over persons. The first writes each Personel row and keeps a Person
 * record with the new ID. The second writes the dependent rows of every record through one
 * BatchInsert per table, and the vehicles follow. One seeded Random drives every choice, so the
 * draws depend only on the seed, today's date and the rows already present. All writes run in one
 * transaction under one bulk history entry.
 */
#include "Demo.h"

#include "BatchInsert.h"
#include "History.h"
#include "Rights.h"
#include "Users.h"

#include "db/Database.h"
#include "db/JetDate.h"
#include "db/JetDdl.h"
#include "db/TurkishText.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace tirsa::data {

namespace {

// ---------------------------------------------------------------- sample texts

const char16_t* const kMaleNames[] = {
    u"Ahmet",  u"Mehmet", u"Mustafa", u"Ali",    u"Hüseyin",  u"Hasan",    u"İbrahim", u"İsmail", u"Osman", u"Yusuf",
    u"Murat",  u"Ömer",   u"Ramazan", u"Halil",  u"Süleyman", u"Abdullah", u"Mahmut",  u"Recep",  u"Kadir", u"Emre",
    u"Serkan", u"Oğuz",   u"Çağlar",  u"Gökhan", u"Barış",    u"Uğur",     u"Tuncay",  u"Şükrü",  u"Ilgaz", u"Doğan",
};
const char16_t* const kFemaleNames[] = {
    u"Ayşe",   u"Fatma",  u"Emine",  u"Hatice", u"Zeynep", u"Elif",  u"Meryem", u"Şerife", u"Zehra",
    u"Sultan", u"Hanife", u"Merve",  u"Özlem",  u"Gülşen", u"Büşra", u"Çiğdem", u"Dilek",  u"Esra",
    u"Gökçe",  u"Işıl",   u"İlknur", u"Şule",   u"Tuğba",  u"Ülkü",  u"Yağmur",
};
const char16_t* const kSurnames[] = {
    u"Yılmaz",  u"Kaya",  u"Demir",   u"Şahin",  u"Çelik", u"Yıldız", u"Yıldırım", u"Öztürk", u"Aydın",    u"Özdemir", u"Arslan",
    u"Doğan",   u"Kılıç", u"Aslan",   u"Çetin",  u"Kara",  u"Koç",    u"Kurt",     u"Özkan",  u"Şimşek",   u"Polat",   u"Özcan",
    u"Korkmaz", u"Çakır", u"Erdoğan", u"Yavuz",  u"Can",   u"Acar",   u"Şen",      u"Aktaş",  u"Güler",    u"Yalçın",  u"Güneş",
    u"Bozkurt", u"Bulut", u"Keskin",  u"Ünal",   u"Turan", u"Gül",    u"Özer",     u"Işık",   u"Kaplan",   u"Avcı",    u"Sarı",
    u"Tekin",   u"Taş",   u"Köse",    u"Yüksel", u"Ateş",  u"Aksoy",  u"Ağaoğlu",  u"Uğurlu", u"Çağlayan", u"İnce",
};

// One sample company; province goes to the company's SehirID and is also padded into its
// registration number.
struct Company {
    const char16_t* name;
    const char16_t* title;
    const char16_t* address;
    int province;
    const char16_t* district;
    const char16_t* quarter;
    const char16_t* postCode;
    const char16_t* field;
    const char16_t* mailDomain;
    int kapsam;
};
// Written to Firma in this order, and only while that table is empty.
const Company kCompanies[] = {
    {u"Tirsa Gıda", u"Tirsa Gıda Sanayi ve Ticaret A.Ş.", u"Organize Sanayi Bölgesi Mavi Cadde No: 12", 16, u"Nilüfer", u"Görükle",
     u"16285", u"Gıda üretimi ve paketleme", u"tirsagida.com.tr", 2},
    {u"Boğaziçi Lojistik", u"Boğaziçi Lojistik ve Taşımacılık Ltd. Şti.", u"İçmeler Mah. Piri Reis Cad. No: 44", 34, u"Tuzla", u"İçmeler",
     u"34947", u"Karayolu yük taşımacılığı", u"bogazicilojistik.com", 2},
    {u"Ege Tekstil", u"Ege Tekstil Konfeksiyon İthalat İhracat A.Ş.", u"Kazımdirik Mah. 372. Sok. No: 8", 35, u"Bornova", u"Kazımdirik",
     u"35100", u"Hazır giyim ve konfeksiyon", u"egetekstil.com.tr", 2},
    {u"Çukurova İnşaat", u"Çukurova İnşaat Taahhüt San. ve Tic. Ltd. Şti.", u"Reşatbey Mah. Türkkuşu Cad. No: 3/5", 1, u"Seyhan",
     u"Reşatbey", u"01120", u"Konut ve altyapı inşaatı", u"cukurovainsaat.com", 2},
    {u"Anadolu Makine", u"Anadolu Makine İmalat ve Montaj A.Ş.", u"Ostim OSB 1234. Cad. No: 17", 6, u"Yenimahalle", u"Ostim", u"06374",
     u"Makine imalatı", u"anadolumakine.com.tr", 2},
    {u"Karadeniz Fındık", u"Karadeniz Fındık Entegre Tesisleri A.Ş.", u"Sahil Yolu Üzeri No: 210", 52, u"Altınordu", u"Karşıyaka", u"52200",
     u"Fındık işleme ve ihracat", u"karadenizfindik.com", 2},
    {u"Şehir Hastanesi", u"Şehir Hastanesi Destek Hizmetleri Müdürlüğü", u"Çamlıca Mah. Sağlık Sok. No: 1", 42, u"Selçuklu", u"Çamlıca",
     u"42080", u"Sağlık destek hizmetleri", u"saglik.gov.tr", 1},
};

const char16_t* const kDepartments[] = {
    u"Muhasebe",    u"İnsan Kaynakları", u"Üretim",     u"Satış ve Pazarlama", u"Lojistik",
    u"Bilgi İşlem", u"Kalite Kontrol",   u"Satın Alma", u"Güvenlik",           u"İdari İşler",
};
const char16_t* const kDuties[] = {
    u"Genel Müdür",
    u"Muhasebe Müdürü",
    u"Muhasebeci",
    u"İnsan Kaynakları Uzmanı",
    u"Üretim Şefi",
    u"Makine Operatörü",
    u"Forklift Operatörü",
    u"Şoför",
    u"Satış Temsilcisi",
    u"Depo Sorumlusu",
    u"Yazılım Uzmanı",
    u"Kalite Kontrol Teknisyeni",
    u"Güvenlik Görevlisi",
    u"Temizlik Görevlisi",
    u"Aşçı",
    u"Elektrik Teknisyeni",
};

const char16_t* const kSchools[] = {
    u"Atatürk Anadolu Lisesi", u"Endüstri Meslek Lisesi",        u"Ticaret Meslek Lisesi", u"Ege Üniversitesi",
    u"Uludağ Üniversitesi",    u"Orta Doğu Teknik Üniversitesi", u"Çukurova Üniversitesi", u"İstanbul Üniversitesi",
    u"Gazi Üniversitesi",      u"Karadeniz Teknik Üniversitesi",
};
const char16_t* const kBranches[] = {
    u"Makine Mühendisliği",
    u"İşletme",
    u"İktisat",
    u"Bilgisayar Programcılığı",
    u"Elektrik-Elektronik",
    u"Gıda Mühendisliği",
    u"Muhasebe ve Vergi",
    u"Tekstil Teknolojisi",
    u"Lojistik",
    u"Sayısal",
};
const char16_t* const kStreets[] = {
    u"Atatürk Cad.",      u"Cumhuriyet Cad.", u"İnönü Sok.",    u"Gül Sok.",     u"Menekşe Sok.", u"Çınar Sok.",
    u"Fevzi Çakmak Cad.", u"Şehitler Cad.",   u"Kurtuluş Cad.", u"Gazi Bulvarı", u"Ihlamur Sok.", u"Öğretmenler Cad.",
};
// A home district with its province name and plate number; the plate gives the first digits of the
// postal code and, capped at the province count, the registry province.
struct District {
    const char16_t* name;
    const char16_t* province;
    int plate;
};
const District kDistrictsOf[] = {
    {u"Osmangazi", u"Bursa", 16},  {u"Yıldırım", u"Bursa", 16},       {u"Nilüfer", u"Bursa", 16},  {u"Kadıköy", u"İstanbul", 34},
    {u"Üsküdar", u"İstanbul", 34}, {u"Tuzla", u"İstanbul", 34},       {u"Çankaya", u"Ankara", 6},  {u"Keçiören", u"Ankara", 6},
    {u"Karşıyaka", u"İzmir", 35},  {u"Bornova", u"İzmir", 35},        {u"Seyhan", u"Adana", 1},    {u"Çukurova", u"Adana", 1},
    {u"Selçuklu", u"Konya", 42},   {u"Meram", u"Konya", 42},          {u"Altınordu", u"Ordu", 52}, {u"Ünye", u"Ordu", 52},
    {u"Gölcük", u"Kocaeli", 41},   {u"Merkezefendi", u"Denizli", 20},
};
// Plain district names for the addresses of previous jobs, relatives, offices and vehicle trips.
const char16_t* const kDistricts[] = {
    u"Osmangazi", u"Yıldırım", u"Nilüfer",  u"Kadıköy",  u"Üsküdar", u"Çankaya",   u"Keçiören", u"Karşıyaka",
    u"Bornova",   u"Seyhan",   u"Çukurova", u"Selçuklu", u"Meram",   u"Altınordu", u"Ünye",     u"Gölcük",
};
const char16_t* const kVillages[] = {u"Merkez", u"Çamlıca", u"Karaağaç", u"Yeşilyurt", u"Kızılcaören", u"Gökçedere"};
// The order matters: a person with index 4 or above gets a school and a finishing year, and index
// 5 also gets a branch.
const char16_t* const kEducation[] = {u"Diğer", u"Okuryazar", u"Ilkokul Mezunu", u"Ortaokul Mezunu", u"Lise Mezunu", u"Yuksekokul Mezunu"};
const char16_t* const kBloodGroups[] = {u"0 RH-", u"0 RH+", u"A RH-", u"A RH+", u"B RH-", u"B RH+", u"AB RH-", u"AB RH+"};
const char16_t* const kLicences[] = {u"Yok", u"A tipi", u"B tipi", u"C tipi", u"D tipi", u"E tipi"};
const char16_t* const kSmoking[] = {u"Kullanmıyor", u"Kullanıyor", u"Bırakmış", u"Bırakmaya Çalışıyor"};
const char16_t* const kEmployment[] = {u"Daimi", u"Mevsimlik", u"Geçici", u"Full-Time", u"Part-Time"};
const char16_t* const kLanguages[] = {u"İngilizce", u"Almanca", u"Fransızca", u"Rusça", u"Arapça", u"İngilizce, Almanca"};
const char16_t* const kBanks[] = {u"Türkiye İş Bankası", u"Ziraat Bankası", u"Garanti BBVA", u"Yapı Kredi Bankası",
                                  u"Halkbank",           u"VakıfBank",      u"Akbank",       u"QNB Finansbank"};
const char16_t* const kHobbies[] = {u"Kitap okumak, yüzme", u"Futbol",   u"Balık tutmak", u"Doğa yürüyüşü, fotoğrafçılık", u"Satranç",
                                    u"Bağlama çalmak",      u"Bisiklet", u"Yemek yapmak"};
const char16_t* const kIllnesses[] = {u"Yok",         u"Apandisit ameliyatı", u"Mevsimsel alerji", u"Menisküs ameliyatı",
                                      u"Hafif astım", u"Bel fıtığı tedavisi"};
const char16_t* const kComputer[] = {u"MS Office, e-posta", u"Excel ileri düzey",   u"Temel kullanım",
                                     u"ERP programları",    u"AutoCAD, SolidWorks", u"Yok"};
// Indexed by QDate::month() - 1 for the premium sheets and the salary descriptions.
const char16_t* const kMonths[] = {u"Ocak",   u"Şubat",   u"Mart",  u"Nisan", u"Mayıs", u"Haziran",
                                   u"Temmuz", u"Ağustos", u"Eylül", u"Ekim",  u"Kasım", u"Aralık"};
const char16_t* const kPreviousEmployers[] = {
    u"Marmara Otomotiv Yan Sanayi A.Ş.", u"Yeşil Vadi Tarım Ürünleri Ltd. Şti.", u"Başkent Elektrik Taahhüt",
    u"Deniz Market Zincir Mağazaları",   u"Akdeniz Turizm Otelcilik A.Ş.",       u"Özgür Matbaacılık",
    u"Doğu Çimento Fabrikası",
};
const char16_t* const kLeaveReasons[] = {u"Yıllık izin",  u"Mazeret izni", u"Hastalık (rapor)",
                                         u"Evlilik izni", u"Doğum izni",   u"Ücretsiz izin"};
const char16_t* const kTrips[] = {u"Ankara müşteri ziyareti",  u"İzmir fuar katılımı",     u"İstanbul eğitim semineri",
                                  u"Bursa tedarikçi denetimi", u"Antalya bayi toplantısı", u"Trabzon şantiye kontrolü"};
const char16_t* const kExpenses[] = {u"Otel konaklama",  u"Uçak bileti",   u"Yemek gideri",
                                     u"Taksi ve ulaşım", u"Otobüs bileti", u"Akaryakıt"};
const char16_t* const kLeavingReasons[] = {u"İstifa", u"Deneme süresinde fesih", u"Belirli süreli sözleşmenin bitimi",
                                           u"İşveren tarafından haklı nedenle fesih", u"Emeklilik"};

struct VehicleModel {
    const char16_t* make;
    const char16_t* model;
    const char16_t* fuel;
};
// The fuel text chooses the price per litre in the fuel log and is stored as the fuel type.
const VehicleModel kVehicles[] = {
    {u"Ford", u"Transit", u"Mazot"},           {u"Fiat", u"Doblo", u"Mazot"},      {u"Renault", u"Clio", u"Benzin"},
    {u"Volkswagen", u"Passat", u"Mazot"},      {u"Toyota", u"Corolla", u"Benzin"}, {u"Hyundai", u"i20", u"LPG"},
    {u"Mercedes-Benz", u"Sprinter", u"Mazot"}, {u"Isuzu", u"NPR", u"Mazot"},       {u"Tofaş", u"Şahin", u"LPG"},
    {u"Dacia", u"Duster", u"Mazot"},
};
const char16_t* const kWorkshops[] = {u"Yetkili Servis", u"Usta Oto Bakım", u"Şimşek Oto Elektrik", u"Güven Lastik",
                                      u"Kardeşler Oto Tamir"};
const char16_t* const kMaintenance[] = {u"Periyodik bakım, yağ ve filtre değişimi",
                                        u"Fren balatası değişimi",
                                        u"Lastik değişimi",
                                        u"Akü değişimi",
                                        u"Triger seti değişimi",
                                        u"Klima bakımı"};
const char16_t* const kTripPurposes[] = {u"Müşteri ziyareti", u"Mal teslimatı",          u"Banka işlemleri",
                                         u"Personel servisi", u"Tedarikçiden mal alımı", u"Fuar"};
const char16_t* const kPlateLetters[] = {u"ABC", u"DE", u"FGH", u"KL", u"MN", u"PR", u"ST", u"YZ", u"AK", u"BT"};

// Element count of a built-in array as int, so it can go straight into Random::between.
template <typename T, std::size_t N>
constexpr int count(const T (&)[N])
{
    return int(N);
}

QString str(const char16_t* s) { return QString::fromUtf16(s); }

// Amount in words as written on the medical-visit forms ("Yirmi Beş Bin Dört Yüz TL").
QString amountInWords(qint64 amount)
{
    // Index 0 is empty, but the digit checks below never append it.
    static const char16_t* ones[] = {u"", u"Bir", u"İki", u"Üç", u"Dört", u"Beş", u"Altı", u"Yedi", u"Sekiz", u"Dokuz"};
    static const char16_t* tens[] = {u"", u"On", u"Yirmi", u"Otuz", u"Kırk", u"Elli", u"Altmış", u"Yetmiş", u"Seksen", u"Doksan"};
    auto below1000 = [&](int n) {
        QStringList w;
        if (n >= 100) {
            // One hundred is written as plain Yüz, so the digit word is only added above 1: 150
            // gives Yüz Elli and 300 gives Üç Yüz.
            if (n / 100 > 1) w << str(ones[n / 100]);
            w << u"Yüz"_s;
        }
        if ((n / 10) % 10) w << str(tens[(n / 10) % 10]);
        if (n % 10) w << str(ones[n % 10]);
        return w;
    };
    // Zero and negative amounts get a fixed text, so the splitting below only sees positive
    // values.
    if (amount <= 0) return u"Sıfır TL"_s;
    QStringList words;
    // Splits into groups of three digits: 1234567 gives 1 million, 234 thousand and a rest of 567.
    const int millions = int(amount / 1000000);
    const int thousands = int((amount / 1000) % 1000);
    const int rest = int(amount % 1000);
    if (millions) words << below1000(millions) << u"Milyon"_s;
    if (thousands) {
        // One thousand is likewise plain Bin, so 1150 becomes Bin Yüz Elli TL.
        if (thousands > 1) words << below1000(thousands);
        words << u"Bin"_s;
    }
    // A zero rest yields an empty list, so 25000 ends in Bin TL with no gap word.
    words << below1000(rest) << u"TL"_s;
    return words.join(u' ');
}

// ASCII form of a Turkish name for e-mail addresses.
QString ascii(const QString& s) { return db::TurkishText::toAscii(s).toLower().remove(u' '); }

// ---------------------------------------------------------------- random choices

class Random {
public:
    // A Mersenne Twister seeded from the options, so the same seed repeats the same sequence of
    // draws.
    explicit Random(quint32 seed)
        : m_gen(seed)
    {
    }
    int between(int lo, int hi) // both included
    {
        // Maps the generator's output into the closed range by remainder; when lo equals hi the
        // modulus is 1 and lo comes back.
        return lo + int(m_gen() % quint32(hi - lo + 1));
    }
    // Draws 1..100, so 0 is never true and 100 is always true; chance(62) holds for draws 1 to 62.
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T, std::size_t N>
    QString pick(const T (&list)[N])
    {
        // Picks any element of a built-in array with equal weight and converts it to QString.
        return str(list[between(0, int(N) - 1)]);
    }
    // Draws whole steps and scales back: money(17000, 85000, 250) draws 68..340 and gives
    // multiples of 250 from 17000 to 85000.
    double money(int lo, int hi, int step = 1) { return double(between(lo / step, hi / step) * step); }
    QString digits(int n)
    {
        QString s;
        // Returned as text, so leading zeros survive; each call draws n digits and advances the
        // sequence n times.
        for (int i = 0; i < n; ++i) s += QChar(u'0' + between(0, 9));
        return s;
    }

private:
    std::mt19937 m_gen;
};

// A national identity number with valid check digits.
QString identityNumber(Random& r)
{
    // Nine random digits followed by two computed ones, eleven in all.
    int d[11];
    // The first digit is never zero.
    d[0] = r.between(1, 9);
    for (int i = 1; i < 9; ++i) d[i] = r.between(0, 9);
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // Seven times the sum of the odd places minus the sum of the even places, taken modulo 10.
    // Adding 10 keeps a negative difference in range: odd 1 and even 36 give 7 - 36 = -29, C++ %
    // gives -9, and the result is 1.
    d[9] = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i) sum += d[i];
    // The last digit is the sum of the first ten modulo 10; digits 1..9 give a tenth digit of 5
    // (175 - 20 = 155), a sum of 50 and a last digit of 0.
    d[10] = sum % 10;
    QString s;
    for (int v : d) s += QChar(u'0' + v);
    return s;
}

// An invalid date becomes a null QVariant, so the column stays empty.
QVariant day(const QDate& d) { return d.isValid() ? QVariant(db::JetDate::fromDate(d)) : QVariant(); }
// Time of day in the same Jet date encoding, for the visit and accident time columns.
QVariant timeOfDay(int h, int m) { return db::JetDate::fromTime(QTime(h, m)); }

// A passport-style placeholder photo (a silhouette on a coloured ground) as JPEG bytes, for the
// photo window and the registry card. Null when no JPEG writer is available.
QVariant silhouette(Random& r, bool male)
{
    // A 120 by 150 image filled with a random hue at low saturation and high value, giving a pale
    // background.
    QImage img(120, 150, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(r.between(0, 359), 40, 235));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(male ? QColor(70, 80, 100) : QColor(110, 70, 90));
    // The head ellipse; the body path below runs from the bottom corners through two control
    // points above them.
    p.drawEllipse(QPointF(60, 55), 26, 30);
    QPainterPath body;
    body.moveTo(10, 150);
    body.cubicTo(15, 95, 105, 95, 110, 150);
    p.drawPath(body);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saves as JPEG at quality 85 into the byte array; when the save fails the column gets null
    // instead of empty bytes.
    return img.save(&buffer, "JPG", 85) ? QVariant(bytes) : QVariant();
}

// ---------------------------------------------------------------- inserts

// The values of one row by column name; every row of a table names its columns in the same order.
struct Row {
    // Column names and values stay parallel; operator() appends one pair and returns the row, so
    // calls can be chained.
    QStringList columns;
    QVariantList values;
    Row& operator()(const char* column, const QVariant& value)
    {
        columns << QString::fromLatin1(column);
        values << value;
        return *this;
    }
};

// Splits a comma-separated column list, skipping empty parts.
QStringList cols(const char* list) { return QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts); }

QList<qint64> ids(db::Database& db, const QString& table)
{
    QList<qint64> out;
    // IDs in ascending order, so first() is the lowest ID.
    for (const QVariantList& r : db.query(u"Select ID from %1 order by ID"_s.arg(table)).rows) out << r[0].toLongLong();
    return out;
}

// Inserts the list into a one-column reference table when the table is empty.
void fillList(db::Database& db, const QString& table, const char16_t* const* names, int n)
{
    // A table that already has rows is left alone, so a repeated run adds no duplicates.
    if (db.scalar(u"Select count(*) from %1"_s.arg(table)).toInt() > 0) return;
    // The table name also serves as its single column name.
    BatchInsert ins(db, table, {table});
    for (int i = 0; i < n; ++i) ins.insert({str(names[i])});
}

// Carried from the person pass to the per-person pass: the new ID, full name, entry date, whether
// still working, salary, company ID (0 when none was drawn) and sex.
struct Person {
    qint64 id;
    QString name;
    QDate entry;
    bool working;
    double salary;
    qint64 company;
    bool male;
};

// Day 1 of the same month, used to compare months and step by whole months.
QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

} // namespace

// Draws come from one generator in a fixed order, so a change to the order or number of draws
// changes every value after it for the same seed.
void fillDemo(db::Database& db, const DemoOptions& options)
{
    Random r(options.seed);
    // Every date is drawn relative to today, so runs on different days give different dates even
    // for the same seed.
    const QDate today = QDate::currentDate();

    // A second account, so the login is not only the first user's.
    const bool needsSecondUser = [&] {
        // Checked before the transaction opens; any existing user name that TurkishText::equals
        // matches against MUHASEBE prevents a second copy.
        for (const QVariantList& row : db.query(u"Select UserName from Users"_s).rows)
            if (db::TurkishText::equals(row[0].toString(), u"MUHASEBE"_s)) return false;
        return true;
    }();

    db::Database::Transaction t(db);
    // Collects one history entry for the whole import, closed by finish() just before commit.
    BulkHistory history(db, QString::fromUtf16(HistoryAction::Import), u"örnek veriler"_s);
    if (needsSecondUser) {
        // The new user gets the rights of the preset titled Muhasebe, if presets() returns one.
        const qint64 accountant = addUser(db, u"MUHASEBE"_s, u"Muhasebe2024"_s);
        for (const Preset& p : presets())
            if (p.title == u"Muhasebe"_s) saveRights(db, accountant, p.rights);
    }

    // --- reference data
    fillList(db, u"Departman"_s, kDepartments, count(kDepartments));
    fillList(db, u"Gorev"_s, kDuties, count(kDuties));
    // Companies are only added to an empty Firma table, so a second run adds persons to the
    // companies already there.
    if (db.scalar(u"Select count(*) from Firma"_s).toInt() == 0) {
        BatchInsert firma(db, u"Firma"_s,
                       cols("Firma,Unvan,Adres,SehirID,Ilce,Semt,PostaKod,SicilNO,TicSicilNo,FaxNo,TelNo,CalismaAlan,Kapsam,KurTarih"));
        for (const Company& c : kCompanies) {
            // One area code per company, shared by its fax and telephone numbers.
            const QString area = u"0%1"_s.arg(r.between(212, 488));
            // SicilNO joins seven random digits and the province padded to three digits, so
            // province 16 gives a suffix of .016.
            firma.insert({str(c.name), str(c.title), str(c.address), c.province, str(c.district), str(c.quarter), str(c.postCode),
                          u"%1.%2"_s.arg(r.digits(7)).arg(c.province, 3, 10, QChar(u'0')), r.digits(6),
                          u"%1 %2 %3 %4"_s.arg(area, r.digits(3), r.digits(2), r.digits(2)),
                          u"%1 %2 %3 %4"_s.arg(area, r.digits(3), r.digits(2), r.digits(2)), str(c.field), c.kapsam,
                          day(QDate(r.between(1965, 2015), r.between(1, 12), r.between(1, 28)))});
        }
    }
    // The mail settings are only written when Config has no row yet.
    if (db.scalar(u"Select count(*) from Config"_s).toInt() == 0)
        db.exec(u"Insert Into Config (SMTPServer, MailUSerName) Values (:S, :U)"_s,
                {{u"S"_s, u"smtp.tirsagida.com.tr"_s}, {u"U"_s, u"personel@tirsagida.com.tr"_s}});

    // Read after the inserts above, so they hold both old and new rows.
    const QList<qint64> companies = ids(db, u"Firma"_s);
    const QList<qint64> departments = ids(db, u"Departman"_s);
    const QList<qint64> duties = ids(db, u"Gorev"_s);
    const QList<qint64> countries = ids(db, u"Ulke"_s);
    // At least 1, so the province draws below stay in a valid range even when Sehir is empty.
    const int provinceCount = qMax(1, db.scalar(u"Select count(*) from Sehir"_s).toInt());
    // A random ID from the list, or null when the list is empty, so the foreign key is left empty
    // rather than invented.
    auto anyOf = [&](const QList<qint64>& list) {
        return list.isEmpty() ? QVariant() : QVariant(list[r.between(0, int(list.size()) - 1)]);
    };
    // Skips the first, lowest country ID, which persons and relatives get as their own country;
    // with only one country it falls back to anyOf.
    auto foreignCountry = [&] {
        return countries.size() > 1 ? QVariant(countries[r.between(1, int(countries.size()) - 1)]) : anyOf(countries);
    };

    // --- persons
    std::unique_ptr<BatchInsert> personel;
    // New person codes continue after the existing row count: with 40 rows, the first new person
    // gets 041.
    const qint64 firstCode = db.scalar(u"Select count(*) from Personel"_s).toLongLong();
    std::vector<Person> persons;
    // Clamped at zero, so a negative person count reserves nothing and the loop below does not
    // run.
    persons.reserve(size_t(qMax(0, options.persons)));
    for (int i = 0; i < options.persons; ++i) {
        const bool male = r.chance(62);
        const QString first = male ? r.pick(kMaleNames) : r.pick(kFemaleNames);
        const QString last = r.pick(kSurnames);
        // Day 1..28 is valid in every month, so the date is never invalid; the age is 19 to 60
        // years.
        const QDate birth(today.year() - r.between(19, 60), r.between(1, 12), r.between(1, 28));
        // The later of the 18th birthday and a date 20 days to about 15 years back. Someone born
        // 19 years ago who draws 10 years back gets the 18th birthday, one year ago.
        const QDate entry = qMax(birth.addYears(18), today.addDays(-r.between(20, 15 * 365)));
        const bool married = r.chance(60);
        // Every tenth person has left: the leaving forms belong to them.
        const bool working = i % 10 != 3;
        // A monthly salary from 17000 to 85000 in steps of 250.
        const double salary = r.money(17000, 85000, 250);
        const bool hasPassport = r.chance(30);
        const District& home = kDistrictsOf[r.between(0, count(kDistrictsOf) - 1)];
        const QString district = str(home.name);
        // Kept as an index, because the school, branch, finishing year and diploma flag depend on
        // it.
        const int educ = r.between(0, count(kEducation) - 1);
        // The company drawn here is stored in Person and reused for every official form of this
        // person.
        const QVariant company = anyOf(companies);

        Row row;
        row("Adi", first);
        row("Soyadi", last);
        row("AdSoyad", first + u' ' + last);
        // Numeric codes, as the new-person procedure hands them out ("Max(CINT(PersonelKod)) + 1").
        row("PersonelKod", u"%1"_s.arg(firstCode + i + 1, 3, 10, QChar(u'0')));
        row("DogumTarih", day(birth));
        // A province number from 1 up to the number of Sehir rows.
        row("DogumYeri", r.between(1, provinceCount));
        row("Cinsiyet", male ? u"Erkek"_s : u"Kadın"_s);
        row("MedeniHal", married ? u"Evli"_s : u"Bekar"_s);
        row("CocukSayi", married ? r.between(0, 4) : 0);
        row("YukumluKisiSayi", married ? r.between(1, 5) : r.between(0, 2));
        row("BabaAdi", r.pick(kMaleNames))("AnneAdi", r.pick(kFemaleNames));
        // A maiden surname only for married women.
        row("IlkSoyad", (!male && married) ? QVariant(r.pick(kSurnames)) : QVariant());

        // Employment.
        row("GirisTarih", day(entry))("FirmaID", company)("DepartmanID", anyOf(departments))("GorevID", anyOf(duties));
        row("SSKSicilNo", u"%1-%2-%3"_s.arg(r.digits(2), r.digits(7), r.digits(2)));
        // HizmetAkti is 1 for every index except i % 3 == 2; the contract rows further down use
        // the same test.
        row("CalismaDurum", working ? 1 : 0)("HizmetAkti", i % 3 != 2 ? 1 : 0);
        row("BasvuruSekli", r.chance(50) ? u"İŞKUR"_s : u"Tavsiye"_s);
        row("Referans", r.pick(kMaleNames) + u' ' + r.pick(kSurnames));
        row("IseAlanKisi", r.pick(kFemaleNames) + u' ' + r.pick(kSurnames));
        // Usually Daimi; the other 15 percent pick from the list, which also contains Daimi.
        row("Istihdam_Durum", r.chance(85) ? u"Daimi"_s : r.pick(kEmployment))("Maas", salary);
        // Pay day 1 for 70 percent, and 15 or 28 for 15 percent each.
        row("MaasGun", r.chance(70) ? 1 : (r.chance(50) ? 15 : 28));

        // Education.
        row("TahsilDurum", str(kEducation[educ]))("MezunOkul", educ >= 4 ? QVariant(r.pick(kSchools)) : QVariant());
        row("MezunBolum", educ >= 5 ? QVariant(r.pick(kBranches)) : QVariant());
        // Finishing year 17 to 24 years after birth, only for index 4 and above in kEducation.
        row("BitirmeYil", educ >= 4 ? QVariant(birth.year() + r.between(17, 24)) : QVariant());

        // Personal facts.
        row("KanGrubu", r.pick(kBloodGroups))("Ehliyet", r.pick(kLicences))("SigaraIcme", r.pick(kSmoking));
        QString military;
        // Only men get a military status: 80 percent finished, 10 percent deferred, 10 percent
        // exempt; women keep an empty string, which becomes null.
        if (male) military = r.chance(80) ? u"Bitirdi"_s : r.chance(50) ? u"Tecilli"_s : u"Muaf"_s;
        row("AskerlikDurum", military.isEmpty() ? QVariant() : QVariant(military));
        // A deferral date is drawn only for deferred men, 30 to 700 days ahead.
        row("TecilTarih", military == u"Tecilli" ? day(today.addDays(r.between(30, 700))) : QVariant());
        row("Sabika", 0)("Mahkumiyet", 0)("Hastalik", r.pick(kIllnesses));
        row("Fobi", r.chance(20) ? QVariant(u"Yükseklik korkusu"_s) : QVariant());
        row("Hobi", r.pick(kHobbies));
        row("BilgisayarBilgi", r.pick(kComputer));
        row("YabanciDil", r.chance(40) ? QVariant(r.pick(kLanguages)) : QVariant());
        row("DigerYetenek", r.chance(25) ? QVariant(u"Ehliyetli forklift kullanımı"_s) : QVariant());
        // Height is stored as text and weight as a number.
        row("Boy", QString::number(r.between(155, 195)))("Kilo", double(r.between(50, 110)));

        // Address and contact.
        const QString area = u"0%1"_s.arg(r.between(212, 488));
        row("Adres", u"%1 No: %2/%3\n%4 / %5"_s.arg(r.pick(kStreets))
                         .arg(r.between(1, 120))
                         .arg(r.between(1, 20))
                         .arg(district, str(home.province)));
        // Plate times 1000 plus 0..999, padded to five digits: plate 6 gives 06000 to 06999.
        row("PostaKod", QString::number(home.plate * 1000 + r.between(0, 999)).rightJustified(5, u'0'));
        row("EvTel", u"%1 %2 %3 %4"_s.arg(area, r.digits(3), r.digits(2), r.digits(2)));
        // Mobile numbers start 05 and are followed by 30..59 and the usual 3, 2, 2 digit groups.
        row("CepTel", u"05%1 %2 %3 %4"_s.arg(r.between(30, 59)).arg(r.digits(3), r.digits(2), r.digits(2)));
        // The ASCII, lower-case, space-free forms of the names plus i % 100, cut to 30 characters.
        row("EMail", (ascii(first) + u'.' + ascii(last) + QString::number(i % 100) + u"@posta.com.tr"_s).left(30));

        // Civil registration and identity.
        row("Nufus_Il", qMin(home.plate, provinceCount))("Nufus_Ilce", district)("Nufus_Koy", r.pick(kVillages));
        row("Nufus_Cilt", r.digits(3));
        row("Nufus_Hane", r.digits(3));
        row("Nufus_Sira", r.digits(3));
        row("Nufus_SayfaNo", r.digits(3));
        row("Nufus_Ver_Yer", district)("Nufus_Ver_Tarih", day(birth.addYears(r.between(1, 18))));
        row("Nufus_Cuz_No", u"A%1 %2"_s.arg(r.digits(2), r.digits(6)))("Mernis", identityNumber(r));
        // Every person gets the first country ID as nationality, the same one foreignCountry
        // skips.
        row("Uyruk", u"TC"_s)("UlkeID", countries.isEmpty() ? QVariant() : QVariant(countries.first()));
        row("VergiNo", r.digits(10))("Barkod", u"869%1"_s.arg(r.digits(10)));
        // The three passport columns are filled together, or all three are null.
        row("PasaportSeriNo", hasPassport ? QVariant(u"U%1"_s.arg(r.digits(8))) : QVariant());
        row("PasaportTemditTarih", hasPassport ? day(today.addDays(r.between(-60, 8 * 365))) : QVariant());
        row("PasaportAlinanYer", hasPassport ? QVariant(u"%1 Emniyet Müdürlüğü"_s.arg(district).left(30)) : QVariant());

        // Documents handed in.
        for (const char* flag : {"Evrak_Resim", "Evrak_Sigorta_Karti", "Evrak_Ikametgah_Belge", "Evrak_Saglik_Raporu", "Evrak_Nufus_Sureti",
                                 "Evrak_Nufus_Fotokopi"})
            row(flag, 1);
        // The first six documents are always handed in; these ten are each 0 or 1 at random.
        for (const char* flag : {"Evrak_Temiz_Kagidi", "Evrak_Kan_Grubu", "Evrak_Odyo", "Evrak_Periyodik_Muayene", "Evrak_Per_Bilgi_Formu",
                                 "Evrak_Portor_Muayene", "Evrak_Tetanoz", "Evrak_Agir_Is_Rapor", "Evrak_HepatitB_Anti", "Evrak_HepatitB"})
            row(flag, r.between(0, 1));
        row("Evrak_Resim_Sayi", r.between(2, 6))("Evrak_HepatitB_Anti_Sonuc", 0)("Evrak_HepatitB_Sonuc", 0);
        row("Evrak_Periyodik_Muayene_Tarih", day(today.addDays(-r.between(10, 200))));
        row("Evrak_Diploma_Fotokopi", educ >= 4 ? 1 : 0);

        // Bank account and disability.
        row("BankaAdi", r.pick(kBanks))("BankaSube", district + u" Şubesi"_s)("SubeKod", r.digits(4));
        row("HesapNo", u"%1-%2"_s.arg(r.digits(4), r.digits(7)))("Sak_Derece", 0);
        // Only the first five new persons get a photo, each drawn as a silhouette.
        row("Resim", i < 5 ? silhouette(r, male) : QVariant());

        // Created on the first row, from that row's column list; later rows only supply values, so
        // every row must name the same columns in the same order.
        if (!personel) personel = std::make_unique<BatchInsert>(db, u"Personel"_s, row.columns);
        // insert gives back the new row's ID, which the dependent rows below use as PersonelID.
        const qint64 id = personel->insert(row.values);
        // Stores the full name so the relatives' forms can take its last word as surname.
        persons.push_back({id, first + u' ' + last, entry, working, salary, company.toLongLong(), male});
    }

    // --- per-person rows
    BatchInsert puantaj(db, u"VizitePuantaj"_s, cols("PersonelID,Yil,Ay,PrimGunSayi,UcretRakam,UcretYazi,EkOdeme,MahkemeEkOdeme,EksikGun"));
    BatchInsert onceki(db, u"OncekiIS"_s, cols("PersonelID,FirmaAd,FirmaAdres,Gorev,Is_Giris,Is_Cikis"));
    BatchInsert vize(db, u"Vize"_s, cols("PersonelID,UlkeID,VizeBasTarih,VizeBitTarih,VizeUcret,OdemeTur"));
    BatchInsert kota(db, u"PerIzinKota"_s, cols("PersonelID,HakYil,IzinTur,GunSayi"));
    BatchInsert izin(db, u"PerIzin"_s, cols("PersonelID,IzinNeden,BasTarih,BitTarih,GunSayi"));
    BatchInsert maas(db, u"PerMaas"_s, cols("PersonelID,MaasDonemAy,MaasDonemYil,MaasTur,Maas,Aciklama,Tarih,AUTOTarih"));
    BatchInsert kesinti(db, u"PerMaasKesinti"_s, cols("PersonelID,KesDonemAy,KesDonemYil,KesTur,Kesinti,KesAciklama,Tarih,AUTOTarih"));
    BatchInsert harcirah(db, u"PERHARCIRAH"_s, cols("PersonelID,Tarih,Gorev,Aciklama,Avans_Tutar"));
    BatchInsert harcama(db, u"PERHARCAMA"_s, cols("PersonelID,Tarih,Gorev,Aciklama,Harcama_Tutar"));
    BatchInsert vizitePer(
        db, u"VizitePer"_s,
        cols("PersonelID,BelgeDuzenTarih,ViziteCikisTarih,ViziteCikisSaat,SonIzinGunSayi,Kaza_IsciSayi,Kaza_IsMahiyet,"
             "Kaza_OlusSekli,Kaza_Yer,Kaza_Tarih,Kaza_Saat,Kaza_IsbasiSaat,Kaza_Gorenler,Kaza_PrimDurum,Kaza_PrimTarih,ViziteTarih"));
    // Both relative tables share these columns; YakinSaglik adds an end date after them.
    const QStringList relativeCols =
        cols("PersonelID,BelgeTarih,Yakin_Derece,Yakin_TCKimlik,Yakin_AdSoyad,Yakin_Cinsiyet,Yakin_Uyruk,Yakin_UyrukUlke,"
             "Yakin_DogumYer,Yakin_DogumTarih,Yakin_Adres,Yakin_PostaKod,Yakin_EvTel,Yakin_CepTel,Yakin_PrimDurum,Yakin_PrimTarih");
    BatchInsert viziteYakin(db, u"ViziteYakin"_s, relativeCols);
    BatchInsert yakinSaglik(db, u"YakinSaglik"_s, relativeCols + QStringList{u"BelgeSonTarih"_s});
    BatchInsert iseGiris(db, u"IseGiris"_s,
                      cols("PersonelID,FirmaID,BelgeMahiyet,KontrolNo,SigortaKolu,DigerKurum,Maas_ES,Maas_Bagkur,Maas_Diger,MaasAlmaES,"
                           "MaasAlmaBagkur,MaasAlmaDiger,OncIs_Sehir,OncIs_Ilce,OncIs_Unvan,OncIs_Adres,Is_BasTarih,EskiHukum,Sakat"));
    BatchInsert ek7(db, u"SSKEK7"_s,
                 cols("PersonelID,FirmaID,BelgeMahiyet,KontrolNo,SigortaKolu,DigerKurum,Maas_Es,Maas_Bagkur,Maas_Diger,MaasAlmaEs,"
                      "MaasAlmaBagkur,MaasAlmaDiger,OncIs_Sehir,OncIs_Ilce,OncIs_Unvan,OncIs_Adres,Is_BasTarih,SigortaMudur"));
    BatchInsert iab(db, u"IAB"_s,
                 cols("PersonelID,FirmaID,San_Adi,San_SicilNo,Sak_Derece,Sak_Dilim,Is_Giris,Is_Cikis,Cikis_Neden,Son_NetUcret,"
                      "SonPrim_GunSayi,Iskur_Birim,Duzen_Tarih,Madde193,Madde506,Teblig_Tarih"));
    BatchInsert iabDil(db, u"IABDil"_s,
                    cols("PersonelID,Hiz_Son_Tarih,Odenek_Alma,Odenek_Bas,Odenek_Bit,Odenek_Kurum,Odenek_Banka,Odenek_Sube,Belge_Kurum,"
                         "Belge_IAB,Belge_Nufus,Belge_Tarih"));
    BatchInsert isAkit(db, u"IsAkit"_s,
                    cols("PersonelID,FirmaID,Akit_Bas,Akit_Bit,Yapicalak_Is,BrutTur,BrutUcret,EkOdemeA,EkOdemeB,EkOdemeC,Akit_Tarih"));

    // Used only for the comparisons with until below, since until never runs past today.
    const QDate thisMonth = firstOfMonth(today);
    for (int i = 0; i < int(persons.size()); ++i) {
        const Person& p = persons[size_t(i)];
        const QVariant pid = p.id;
        // Working persons are dated up to today; a leaver's last day is 60 to 900 days after
        // entry, but never after today.
        const QDate until = p.working ? today : qMin(today, p.entry.addDays(r.between(60, 900)));
        // The month of the last day worked, the anchor for premium sheets and pay periods.
        const QDate lastMonth = firstOfMonth(until);

        // Premium days and wages of the last three months worked.
        for (int m = 3; m >= 1; --m) {
            const QDate month = lastMonth.addMonths(-m);
            // Months before the entry month are skipped, so a recent starter can have fewer than
            // three sheets.
            if (month < firstOfMonth(p.entry)) continue;
            // 15 percent of months lose 1 to 5 days, which lowers the 30 premium days and fills
            // the missing-day note.
            const int missing = r.chance(15) ? r.between(1, 5) : 0;
            const qint64 wage = qint64(p.salary);
            // The month is stored by its name, and the wage in words is cut to 50 characters.
            puantaj.add({pid, month.year(), str(kMonths[month.month() - 1]), 30 - missing, double(wage), amountInWords(wage).left(50),
                            r.chance(30) ? r.money(500, 5000, 50) : 0.0, 0.0,
                            missing ? QVariant(u"%1 gün - İstirahat raporu"_s.arg(missing)) : QVariant()});
        }

        // Previous jobs, before this one.
        for (int k = r.between(i == 0 ? 1 : 0, 2); k > 0; --k) {
            // The k-th previous job ends a further 700 days earlier, so job 2 lies before job 1;
            // person 0 always gets at least one, because the draw starts at 1 for i == 0.
            const QDate out = p.entry.addDays(-r.between(30, 400) - k * 700);
            onceki.add({pid, r.pick(kPreviousEmployers),
                           u"%1 No: %2 %3"_s.arg(r.pick(kStreets)).arg(r.between(1, 90)).arg(r.pick(kDistricts)), r.pick(kDuties),
                           day(out.addDays(-r.between(180, 1500))), day(out)});
        }

        // Every index with i % 5 == 1 plus 10 percent of the others, but only when a foreign
        // country exists.
        if ((i % 5 == 1 || r.chance(10)) && countries.size() > 1) {
            const QDate from = today.addDays(-r.between(0, 300));
            const int currency = r.between(0, 2);
            // Validity is 90 or 365 days, and the currency is EUR, USD or TRL with equal weight.
            vize.add({pid, foreignCountry(), day(from), day(from.addDays(r.chance(50) ? 90 : 365)), r.money(60, 250, 5),
                         currency == 0   ? u"EUR"_s
                         : currency == 1 ? u"USD"_s
                                         : u"TRL"_s});
        }

        // Leave: entitlement of this and last year, a few leaves taken.
        const int seniority = p.entry.daysTo(today) / 365;
        // Seniority is whole years (integer division of days by 365): 6 years gives 20 days, 15 or
        // more gives 26, under 5 gives 14.
        const int entitled = seniority >= 15 ? 26 : seniority >= 5 ? 20 : 14;
        // Entitlements for last year and this year, without years before the entry year.
        for (int y = today.year() - 1; y <= today.year(); ++y)
            if (y >= p.entry.year()) kota.add({pid, y, u"Yıllık İzin"_s, entitled});
        for (int k = r.between(1, 3); k > 0; --k) {
            // The start is never before the entry date; it lies 5 to 700 days before the last day
            // worked.
            const QDate from = qMax(p.entry, until.addDays(-r.between(5, 700)));
            const int days = r.between(1, 10);
            // The end date counts the first day, so a one-day leave starts and ends on the same
            // day.
            izin.add({pid, r.pick(kLeaveReasons), day(from), day(from.addDays(days - 1)), days});
        }

        // Salary and deduction lines of the last three pay periods.
        for (int m = 2; m >= 0; --m) {
            const QDate period = lastMonth.addMonths(-m);
            // The latest period (m == 0) is never skipped, because the last day worked is never
            // before the entry date.
            if (period < firstOfMonth(p.entry)) continue;
            // Paid on the last day of the period's month; AUTOTarih holds the period's first day.
            const QDate paid = period.addMonths(1).addDays(-1);
            maas.add({pid, period.month(), period.year(), u"Maaş"_s, p.salary,
                         u"%1 %2 maaşı"_s.arg(str(kMonths[period.month() - 1])).arg(period.year()), day(paid), day(period)});
            // A quarter of periods get an extra overtime or bonus line.
            if (r.chance(25))
                maas.add({pid, period.month(), period.year(), r.chance(60) ? u"Fazla Mesai"_s : u"Prim"_s, r.money(750, 6000, 50),
                             u"Ek ödeme"_s, day(paid), day(period)});
            // Person 2's latest period always gets a deduction, so at least one deduction is
            // written whenever there are three or more persons.
            if (r.chance(20) || (i == 2 && m == 0)) {
                const bool advance = r.chance(70);
                kesinti.add({pid, period.month(), period.year(), advance ? u"Avans"_s : u"Diğer"_s, r.money(500, 5000, 100),
                                advance ? u"Maaş avansı"_s : u"Kırtasiye"_s, day(period.addDays(r.between(5, 20))), day(period)});
            }
        }

        // Travel advance and its expenses.
        if (r.chance(15) || i == 0) {
            // Dated 3 to 300 days before the last day worked; person 0 always has one trip.
            const QDate when = until.addDays(-r.between(3, 300));
            const QString trip = r.pick(kTrips);
            // The expenses below fall 1 to 3 days after the advance and repeat its trip name.
            harcirah.add({pid, day(when), trip, u"Yol avansı"_s, r.money(1000, 8000, 250)});
            for (int k = r.between(1, 3); k > 0; --k)
                harcama.add({pid, day(when.addDays(k)), trip, r.pick(kExpenses), r.money(150, 3500, 10)});
        }

        // Official forms.
        const QVariant company = p.company;
        // Every fifth person, starting with person 0, gets a visit form.
        if (i % 5 == 0) {
            const QDate visit = until.addDays(-r.between(1, 200));
            const bool accident = r.chance(30);
            // The accident columns are all filled together when accident is drawn, or all null
            // otherwise.
            vizitePer.add({pid, day(visit), day(visit), timeOfDay(r.between(8, 15), r.chance(50) ? 0 : 30), r.between(0, 14),
                              accident ? QVariant(r.between(10, 250)) : QVariant(),
                              accident ? QVariant(u"Depoda yükleme ve boşaltma"_s) : QVariant(),
                              accident ? QVariant(u"Palet taşırken ayağı kaydı, sol bileğini burktu"_s) : QVariant(),
                              accident ? QVariant(u"Sevkiyat deposu, rampa önü"_s) : QVariant(), accident ? day(visit) : QVariant(),
                              accident ? timeOfDay(10, 45) : QVariant(), accident ? timeOfDay(8, 0) : QVariant(),
                              accident ? QVariant(r.pick(kMaleNames) + u' ' + r.pick(kSurnames)) : QVariant(),
                              // A premium state that has not ended has no end date.
                              i % 2 ? u"Sona Erdi"_s : u"Sona Ermedi"_s, i % 2 ? day(visit) : QVariant(), day(visit)});
        }
        // Index 1 mod 7 gets a ViziteYakin row and index 2 mod 7 a YakinSaglik row, built from the
        // same values.
        if (i % 7 == 1 || i % 7 == 2) {
            const bool spouse = r.chance(50);
            const QDate birth = spouse ? QDate(today.year() - r.between(22, 55), r.between(1, 12), r.between(1, 28))
                                       : QDate(today.year() - r.between(1, 17), r.between(1, 12), r.between(1, 28));
            // A spouse is of the other sex and 22 to 55 years old; otherwise a child of 1 to 17
            // and either sex.
            const bool relMale = spouse ? !p.male : r.chance(50);
            // The relative takes the last word of the person's full name as surname.
            const QString relName = (relMale ? r.pick(kMaleNames) : r.pick(kFemaleNames)) + u' ' + p.name.section(u' ', -1);
            const QDate doc = until.addDays(-r.between(1, 300));
            // Degree is stored as 1 for a spouse and 2 for a child, and sex as 1 for male and 2
            // for female.
            QVariantList v{pid,
                           day(doc),
                           spouse ? 1 : 2,
                           identityNumber(r),
                           relName,
                           relMale ? 1 : 2,
                           1,
                           countries.isEmpty() ? QVariant() : QVariant(countries.first()),
                           r.pick(kDistricts),
                           day(birth),
                           u"%1 No: %2 %3"_s.arg(r.pick(kStreets)).arg(r.between(1, 90)).arg(r.pick(kDistricts)),
                           QString::number(r.between(10000, 81999)),
                           u"0%1 %2 %3 %4"_s.arg(r.between(212, 488)).arg(r.digits(3), r.digits(2), r.digits(2)),
                           u"05%1 %2 %3 %4"_s.arg(r.between(30, 59)).arg(r.digits(3), r.digits(2), r.digits(2)),
                           i % 2 ? u"Sona Erdi"_s : u"Sona Ermedi"_s,
                           i % 2 ? day(doc) : QVariant()};
            // YakinSaglik gets one more value, an end date one year after the document date, to
            // match its extra column.
            if (i % 7 == 1)
                viziteYakin.add(v);
            else
                yakinSaglik.add(v << day(doc.addYears(1)));
        }
        {
            // Every person gets an entry form; 15 percent are marked with type 2 and a
            // previous-work place.
            const bool again = r.chance(15);
            iseGiris.add({pid, company, again ? 2 : 1, r.digits(8), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 0, 0, 0,
                             again ? QVariant(r.pick(kDistricts)) : QVariant(), QVariant(), QVariant(), QVariant(), day(p.entry), 0, 0});
        }
        // Every fourth person, starting with person 0, gets an SSKEK7 form.
        if (i % 4 == 0)
            ek7.add({pid, company, 1, r.digits(10), 2, QVariant(), QVariant(), QVariant(), QVariant(), 0, 0, 0, QVariant(), QVariant(),
                        QVariant(), QVariant(), day(p.entry), u"%1 SGK Müdürlüğü"_s.arg(r.pick(kDistricts)).left(30)});
        // The leaving forms are written only for persons who left, with their last day as the exit
        // date.
        if (!p.working) {
            // The last net wage is 71 percent of the salary, rounded.
            iab.add({pid, company, QVariant(), QVariant(), 0, QVariant(), day(p.entry), day(until), r.pick(kLeavingReasons),
                        std::round(p.salary * 0.71), r.between(90, 1080), u"%1 Hizmet Merkezi"_s.arg(r.pick(kDistricts)).left(30),
                        day(until.addDays(1)), r.chance(50) ? 2 : 1, 1, day(until.addDays(2))});
            iabDil.add({pid, day(until), 2, QVariant(), QVariant(), QVariant(), r.pick(kBanks), u"Merkez Şubesi"_s,
                           u"İŞKUR %1 Hizmet Merkezi"_s.arg(r.pick(kDistricts)).left(30), 2, 2, day(until.addDays(5))});
        }
        // The same test as HizmetAkti, so a contract row exists exactly where that flag is 1.
        if (i % 3 != 2) {
            const QDate start = p.entry;
            // The contract runs one year from entry and ends the day before the anniversary; it is
            // dated the day before entry.
            isAkit.add({pid, company, day(start), day(start.addYears(1).addDays(-1)), r.pick(kDuties).left(50), 3, p.salary,
                           u"Yılda iki maaş tutarında ikramiye"_s, u"Aylık yol ve yemek yardımı"_s,
                           r.chance(50) ? QVariant(u"Yılbaşında erzak yardımı"_s) : QVariant(), day(start.addDays(-1))});
        }
    }

    // --- vehicles
    BatchInsert arac(db, u"Araclar"_s,
                  cols("FirmaID,Marka,Model,ModelYili,PlakaNo,TrafikSig,KaskoSig,Muayene,CevrePulu,AracNo,OGSNo,OGSTur,OGSSifre,OGSSinif,"
                       "OGSBanka,OGSHesap,SONRAKIBAKIMTARIH"));
    BatchInsert hareket(db, u"AracHareket"_s, cols("AracID,PersonelID,AlTarih,GetTarih,AlKm,GetKm,GIDISYER,GIDISNEDEN,MALMIKTAR"));
    BatchInsert yakit(db, u"AracYakit"_s, cols("AracID,PersonelID,AlTarih,YakitTur,Miktar,Tutar,YakitAlKM"));
    BatchInsert bakim(db, u"AracBakim"_s, cols("AracID,BakimTarih,BakimFirma,BakimKM,Tutar,Aciklama"));
    BatchInsert ogs(db, u"OGSHAREKET"_s, cols("PERSONELID,ARACID,TARIH,MEVCUT_BAKIYE,YATAN_BAKIYE"));
    // New vehicle numbers continue after the existing row count, as the person codes do.
    const int fleetStart = db.scalar(u"Select count(*) from Araclar"_s).toInt();
    // The driver of a log row is a random new person, or 0 when there are none.
    auto driver = [&]() -> QVariant {
        return persons.empty() ? QVariant(0) : QVariant(persons[size_t(r.between(0, int(persons.size()) - 1))].id);
    };
    // Each vehicle is inserted at once, because its ID is needed by its movement, fuel, toll and
    // maintenance rows.
    for (int v = 0; v < options.vehicles; ++v) {
        const VehicleModel& model = kVehicles[r.between(0, count(kVehicles) - 1)];
        // Some dates fall due within the next days, so the start-up warnings have work.
        auto due = [&] { return day(today.addDays(r.chance(25) ? r.between(0, 10) : r.between(11, 360))); };
        const bool company = r.chance(70);
        // FirmaID is 0 rather than null when there are no companies.
        const qint64 id = arac.insert(
            {companies.isEmpty() ? QVariant(0) : anyOf(companies), str(model.make), str(model.model), r.between(2012, today.year()),
             u"%1 %2 %3"_s.arg(r.between(1, 81), 2, 10, QChar(u'0')).arg(r.pick(kPlateLetters)).arg(r.between(10, 9999)), due(), due(),
             due(), due(), fleetStart + v + 1, r.digits(10), company ? 1 : 0, r.digits(4), u"%1. Sınıf"_s.arg(r.between(1, 3)),
             r.pick(kBanks), r.digits(12), due()});
        const QString fuel = str(model.fuel);
        // The odometer starts at a random reading and grows with every trip, so later rows have
        // higher kilometres.
        int km = r.between(5000, 150000);
        // The log starts 200 to 400 days back.
        QDate when = today.addDays(-r.between(200, 400));
        for (int k = 0; k < 12; ++k) {
            // Up to 12 steps of 7 to 30 days; the loop stops at the first step past today.
            when = when.addDays(r.between(7, 30));
            if (when > today) break;
            const int trip = r.between(20, 900);
            hareket.add({id, driver(), day(when), day(when.addDays(r.between(0, 3))), km, km + trip, u"%1"_s.arg(r.pick(kDistricts)),
                            r.pick(kTripPurposes), r.chance(40) ? QVariant(r.between(1, 200)) : QVariant()});
            km += trip;
            // Litres from 20.0 to 70.0 in steps of 0.1.
            const double litres = std::round(r.between(200, 700)) / 10.0;
            const double price = fuel == u"LPG" ? 22.5 : fuel == u"Benzin" ? 43.9 : 44.6;
            // The cost is litres times price, rounded to cents: 45.0 litres of LPG at 22.5 gives
            // 1012.5.
            yakit.add({id, driver(), day(when.addDays(1)), fuel, litres, std::round(litres * price * 100) / 100, km});
            // A toll balance row at steps 0, 4 and 8 whenever the loop reaches them.
            if (k % 4 == 0) ogs.add({driver(), id, day(when), r.money(0, 300, 5), r.money(100, 1000, 50)});
        }
        // Two to four maintenance records, each further back in time and in kilometres, with the
        // reading never below 0.
        for (int k = r.between(2, 4); k > 0; --k)
            bakim.add({id, day(today.addDays(-k * r.between(60, 120))), r.pick(kWorkshops), qMax(0, km - k * r.between(5000, 15000)),
                          r.money(1500, 25000, 50), r.pick(kMaintenance)});
    }
    // Writes out every table that was filled with add; the tables filled with insert already have
    // their rows, since insert returned their IDs.
    for (BatchInsert* i : {&puantaj, &onceki, &vize, &kota, &izin, &maas, &kesinti, &harcirah, &harcama, &vizitePer, &viziteYakin,
                        &yakinSaglik, &iseGiris, &ek7, &iab, &iabDil, &isAkit, &hareket, &yakit, &bakim, &ogs})
        i->flush();
    // Closes the bulk history entry inside the transaction, so it is committed along with the
    // data.
    history.finish();
    t.commit();
    // Fresh statistics for the rows just written, so the printouts plan their joins by the keys
    // from the first query on.
    db.refreshStatistics();
}

} // namespace tirsa::data
