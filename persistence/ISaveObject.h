#pragma once
// The interface of every save record, and how a record type describes its stored fields.
//
// A record is a plain struct deriving from ISaveObject. C++ has no reflection, so each record
// lists its stored fields once, in declaration order, with KESTOVA_SAVE_FIELDS; that list is the
// record's JSON: member names are the field names, members appear in the listed order. A record
// derived from another record lists its own fields with KESTOVA_SAVE_FIELDS_EXTENDING(Base, ...),
// which writes them first and then the base's fields, as the stored format wants.
//
// Each record type also names itself with a static `SaveTypeName` ("Kestova.PickupsSave"): the
// persisted key used when a request gives no key and the type is not in SaveKeyMap. A type may
// add a static `SaveKey` (the key annotation) that wins over its name.
//
//   struct PickupsSave final : ISaveObject {
//       static constexpr const char* SaveTypeName = "Kestova.PickupsSave";
//       std::vector<std::string> collected;
//       std::int64_t lastCollectedUnix = 0;
//       KESTOVA_SAVE_FIELDS(collected, lastCollectedUnix)
//   };
//
// A record whose fields have a meaningful range adds `bool CheckStored(std::string& error) const`:
// a stored text that reads but fails the check counts as unreadable (the record starts empty and
// the text is kept under "key#unreadable").
//
// Field types: bool, integers (and enums, stored as their number), float, double, std::string,
// std::optional<T> (absent is null), std::vector<T>, std::map<std::string, T>, and nested
// structs that have their own KESTOVA_SAVE_FIELDS.

namespace Kestova {

class ISaveObject {
public:
    virtual ~ISaveObject() = default;
    // Called just before the record is serialised: copy live state into the stored fields here.
    virtual void OnBeforeSave() {}
};

} // namespace Kestova

// --- field list macros ----------------------------------------------------------------------
#define KESTOVA_PP_PARENS ()
#define KESTOVA_PP_EXPAND(...) KESTOVA_PP_EXPAND3(KESTOVA_PP_EXPAND3(KESTOVA_PP_EXPAND3(KESTOVA_PP_EXPAND3(__VA_ARGS__))))
#define KESTOVA_PP_EXPAND3(...) KESTOVA_PP_EXPAND2(KESTOVA_PP_EXPAND2(KESTOVA_PP_EXPAND2(KESTOVA_PP_EXPAND2(__VA_ARGS__))))
#define KESTOVA_PP_EXPAND2(...) KESTOVA_PP_EXPAND1(KESTOVA_PP_EXPAND1(KESTOVA_PP_EXPAND1(KESTOVA_PP_EXPAND1(__VA_ARGS__))))
#define KESTOVA_PP_EXPAND1(...) __VA_ARGS__
#define KESTOVA_PP_FOR_EACH(macro, ...) __VA_OPT__(KESTOVA_PP_EXPAND(KESTOVA_PP_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define KESTOVA_PP_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(KESTOVA_PP_FOR_EACH_AGAIN KESTOVA_PP_PARENS(macro, __VA_ARGS__))
#define KESTOVA_PP_FOR_EACH_AGAIN() KESTOVA_PP_FOR_EACH_HELPER
#define KESTOVA_SAVE_FIELD_VISIT(field) visitor(#field, field);

// The stored fields of a record, in the order they are written.
#define KESTOVA_SAVE_FIELDS(...)                                                                   \
    template <class Visitor>                                                                       \
    void VisitSaveFields(Visitor& visitor)                                                         \
    {                                                                                              \
        KESTOVA_PP_FOR_EACH(KESTOVA_SAVE_FIELD_VISIT, __VA_ARGS__)                                 \
    }

// The stored fields of a record derived from another record: these first, then the base's.
#define KESTOVA_SAVE_FIELDS_EXTENDING(Base, ...)                                                   \
    template <class Visitor>                                                                       \
    void VisitSaveFields(Visitor& visitor)                                                         \
    {                                                                                              \
        KESTOVA_PP_FOR_EACH(KESTOVA_SAVE_FIELD_VISIT, __VA_ARGS__)                                 \
        Base::VisitSaveFields(visitor);                                                            \
    }
