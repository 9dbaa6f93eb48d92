/* Accessibility objects of a control: one object for the control (child id 0) and a child per visible object of
 * the presentation, numbered from 1. A host hands the control's object to its platform's accessibility layer; the
 * engine itself publishes nothing to a desktop accessibility bus. C99. */
#ifndef RECORDPANE_ACCESSIBLE_H
#define RECORDPANE_ACCESSIBLE_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* RPHResult, RP_S_OK, RP_E_FAIL and RP_E_INVALIDARG are those of recordpane/types.h. */
#define RP_S_FALSE ((RPHResult)1)
#define RP_E_NOTIMPL ((RPHResult)0x80004001u)
#define RP_E_NOINTERFACE ((RPHResult)0x80004002u)
#define RP_E_OUTOFMEMORY ((RPHResult)0x8007000Eu)
#define RP_DISP_E_MEMBERNOTFOUND ((RPHResult)0x80020003u)

/* A tagged value: empty, a 32-bit integer, or an object (an interface pointer). */
#define RP_VT_EMPTY 0
#define RP_VT_I4 3
#define RP_VT_DISPATCH 9
typedef struct RPVariant {
  uint16_t vt;
  uint16_t reserved[3];
  union {
    int32_t lVal;
    void* pdispVal;
    intptr_t word; /* pointer-sized */
  } value;
} RPVariant;

/* Interface ids answered by QueryInterface. */
RP_API extern const RPGuid RP_IID_IUnknown;
RP_API extern const RPGuid RP_IID_IDispatch;
RP_API extern const RPGuid RP_IID_IAccessible;
RP_API extern const RPGuid RP_IID_IKF_RP_Accessible;
RP_API extern const RPGuid RP_IID_IKF_RP_ChildAccessible;

/* Roles, states, events and navigation directions the objects use. */
#define RP_ROLE_SYSTEM_WINDOW 9
#define RP_ROLE_SYSTEM_CLIENT 10
#define RP_ROLE_SYSTEM_GROUPING 20
#define RP_ROLE_SYSTEM_LISTITEM 34
#define RP_ROLE_SYSTEM_GRAPHIC 40
#define RP_ROLE_SYSTEM_STATICTEXT 41
#define RP_ROLE_SYSTEM_TEXT 42
#define RP_ROLE_SYSTEM_PUSHBUTTON 43
#define RP_ROLE_SYSTEM_CHECKBUTTON 44
#define RP_ROLE_SYSTEM_RADIOBUTTON 45
#define RP_ROLE_SYSTEM_COMBOBOX 46
#define RP_ROLE_SYSTEM_DROPLIST 47
#define RP_STATE_SYSTEM_SELECTED 0x2
#define RP_STATE_SYSTEM_CHECKED 0x10
#define RP_STATE_SYSTEM_READONLY 0x40
#define RP_STATE_SYSTEM_INVISIBLE 0x8000
#define RP_STATE_SYSTEM_OFFSCREEN 0x10000
#define RP_STATE_SYSTEM_SIZEABLE 0x20000
#define RP_STATE_SYSTEM_PROTECTED 0x20000000
#define RP_EVENT_OBJECT_CREATE 0x8000u
#define RP_EVENT_OBJECT_DESTROY 0x8001u
#define RP_EVENT_OBJECT_FOCUS 0x8005u
#define RP_EVENT_OBJECT_STATECHANGE 0x800Au
#define RP_OBJID_CLIENT (-4)
#define RP_NAVDIR_NEXT 5
#define RP_NAVDIR_PREVIOUS 6
#define RP_NAVDIR_FIRSTCHILD 7
#define RP_NAVDIR_LASTCHILD 8

/* The slots every accessible object shares, in slot order (0 .. 27). A text answered through a `RPChar**` is
 * new, terminated and freed by the caller with rpStgFree; it is null with RP_S_FALSE. An object answered through a
 * `void**` carries a reference that the caller releases. */
#define RP_ACCESSIBLE_SLOTS(Self)                                                                                    \
  RPHResult (*QueryInterface)(Self * self, const RPGuid* iid, void** object);                                        \
  uint32_t (*AddRef)(Self * self);                                                                                   \
  uint32_t (*Release)(Self * self);                                                                                  \
  RPHResult (*GetTypeInfoCount)(Self * self, uint32_t * count);                                                      \
  RPHResult (*GetTypeInfo)(Self * self, uint32_t index, uint32_t locale, void** info);                               \
  RPHResult (*GetIDsOfNames)(Self * self, const RPGuid* iid, RPChar** names, uint32_t count, uint32_t locale,        \
                             int32_t* ids);                                                                          \
  RPHResult (*Invoke)(Self * self, int32_t member, const RPGuid* iid, uint32_t locale, uint16_t flags, void* params, \
                      RPVariant* result, void* exception, uint32_t* argumentError);                                  \
  RPHResult (*get_accParent)(Self * self, void** parent);                                                            \
  RPHResult (*get_accChildCount)(Self * self, int32_t * count);                                                      \
  RPHResult (*get_accChild)(Self * self, RPVariant child, void** object);                                            \
  RPHResult (*get_accName)(Self * self, RPVariant child, RPChar * *name);                                            \
  RPHResult (*get_accValue)(Self * self, RPVariant child, RPChar * *value);                                          \
  RPHResult (*get_accDescription)(Self * self, RPVariant child, RPChar * *description);                              \
  RPHResult (*get_accRole)(Self * self, RPVariant child, RPVariant * role);                                          \
  RPHResult (*get_accState)(Self * self, RPVariant child, RPVariant * state);                                        \
  RPHResult (*get_accHelp)(Self * self, RPVariant child, RPChar * *help);                                            \
  RPHResult (*get_accHelpTopic)(Self * self, RPChar * *helpFile, RPVariant child, int32_t * topic);                  \
  RPHResult (*get_accKeyboardShortcut)(Self * self, RPVariant child, RPChar * *shortcut);                            \
  RPHResult (*get_accFocus)(Self * self, RPVariant * child);                                                         \
  RPHResult (*get_accSelection)(Self * self, RPVariant * children);                                                  \
  RPHResult (*get_accDefaultAction)(Self * self, RPVariant child, RPChar * *action);                                 \
  RPHResult (*accSelect)(Self * self, int32_t flags, RPVariant child);                                               \
  RPHResult (*accLocation)(Self * self, int32_t * left, int32_t * top, int32_t * width, int32_t * height,            \
                           RPVariant child);                                                                         \
  RPHResult (*accNavigate)(Self * self, int32_t direction, RPVariant start, RPVariant * end);                        \
  RPHResult (*accHitTest)(Self * self, int32_t x, int32_t y, RPVariant * child);                                     \
  RPHResult (*accDoDefaultAction)(Self * self, RPVariant child);                                                     \
  RPHResult (*put_accName)(Self * self, RPVariant child, const RPChar* name);                                        \
  RPHResult (*put_accValue)(Self * self, RPVariant child, const RPChar* value)

/* Any accessible object, seen through its shared slots. */
typedef struct RPAccessible RPAccessible;
typedef struct RPAccessibleSlots {
  RP_ACCESSIBLE_SLOTS(RPAccessible);
} RPAccessibleSlots;
struct RPAccessible {
  const RPAccessibleSlots* lpVtbl;
};

/* The control's object (31 slots). */
typedef struct IKF_RP_Accessible IKF_RP_Accessible;
typedef struct IKF_RP_AccessibleSlots {
  RP_ACCESSIBLE_SLOTS(IKF_RP_Accessible);
  /* 28: the child of the current cell; RP_S_FALSE when none. */
  RPHResult (*GetFocusedChild)(IKF_RP_Accessible* self, void** child);
  /* 29: the first child whose location meets the window's screen rectangle; RP_S_FALSE when none. */
  RPHResult (*ChildFromWindow)(IKF_RP_Accessible* self, RPHwnd window, void** child);
  /* 30: the id of the child of the current cell; the id is left as it was when there is none. */
  RPHResult (*GetFocusedChildId)(IKF_RP_Accessible* self, int32_t* id);
} IKF_RP_AccessibleSlots;
struct IKF_RP_Accessible {
  const IKF_RP_AccessibleSlots* lpVtbl;
};

/* A child object (35 slots, every kind). The three tests answer 0 for yes and 1 for no. */
typedef struct IKF_RP_ChildAccessible IKF_RP_ChildAccessible;
typedef struct IKF_RP_ChildAccessibleSlots {
  RP_ACCESSIBLE_SLOTS(IKF_RP_ChildAccessible);
  RPHResult (*GetChildId)(IKF_RP_ChildAccessible* self, int32_t* id);
  RPHResult (*GetObjectRecord)(IKF_RP_ChildAccessible* self, void** object);
  /* The 0-based Primary row of a detail, group header or trailer object, else 0. */
  RPHResult (*GetRow)(IKF_RP_ChildAccessible* self, int32_t* row);
  int32_t (*IntersectsRect)(IKF_RP_ChildAccessible* self, const int32_t* screenRect /* left, top, right, bottom */);
  int32_t (*IsCell)(IKF_RP_ChildAccessible* self, int32_t row, int32_t column);
  int32_t (*ContainsPoint)(IKF_RP_ChildAccessible* self, int32_t x, int32_t y);
  int32_t (*IsOutsideView)(IKF_RP_ChildAccessible* self);
} IKF_RP_ChildAccessibleSlots;
struct IKF_RP_ChildAccessible {
  const IKF_RP_ChildAccessibleSlots* lpVtbl;
};

/* The host's record on a control window, put there as the window property "CTLDATA" with rpwSetProp: the host
 * object of the control (0 when none), the control's text with its "&" accelerator marker, the host's script
 * context, and the control's accessible object, which the engine clears when that object goes. */
typedef struct RPControlData {
  intptr_t hostObject;
  const RPChar* text;
  void* scriptContext;
  IKF_RP_Accessible* accessible;
} RPControlData;

/* The control's accessible object in `*accessible`: the one the control has (no reference added), else a new one
 * holding one reference. 0; 0 and nothing else for a window without a control; RP_E_OUTOFMEMORY. An object passed
 * in that is not the control's own is released first. */
RP_API RPHResult KF_CreateRecordpaneAccessible(RPHwnd window, IKF_RP_Accessible** accessible);

#ifdef __cplusplus
}
#endif

#endif
