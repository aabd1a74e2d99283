cmake_policy(SET CMP0057 NEW)
# Checks a DLL's export and import tables (objdump -p) against the expected exports, the
# allowed system DLLs and the functions that the oldest supported systems lack. Arguments: FILE,
# TOOL (objdump), EXPORTS, IMPORTS (comma lists), KEEP (ON: leave a failing FILE in place).
# A failing FILE is removed, so that the next build links it again instead of taking it as
# up to date.

# Functions that Windows 2000, the oldest system the driver runs on, lacks: a DLL importing one
# does not load there. Static runtimes pull such functions in (thread libraries, unwinders,
# start-up code), so the lists hold what they use rather than all that is new.
set(missing_in_2000
    AddVectoredExceptionHandler RemoveVectoredExceptionHandler
    GetModuleHandleExA GetModuleHandleExW EncodePointer DecodePointer RtlCaptureContext
    InitializeSListHead InterlockedPushEntrySList InterlockedPopEntrySList
    InterlockedFlushSList QueryDepthSList
    GetNativeSystemInfo IsWow64Process GetSystemTimes GetProcessId HeapSetInformation
    SetDllDirectoryA SetDllDirectoryW)
set(missing_in_2000_and_xp
    GetTickCount64 InitializeCriticalSectionEx
    InitOnceInitialize InitOnceExecuteOnce InitOnceBeginInitialize InitOnceComplete
    FlsAlloc FlsFree FlsGetValue FlsSetValue
    InitializeSRWLock AcquireSRWLockExclusive AcquireSRWLockShared ReleaseSRWLockExclusive
    ReleaseSRWLockShared TryAcquireSRWLockExclusive TryAcquireSRWLockShared
    InitializeConditionVariable SleepConditionVariableCS SleepConditionVariableSRW
    WakeConditionVariable WakeAllConditionVariable
    CreateEventExA CreateEventExW CreateMutexExA CreateMutexExW CreateSemaphoreExA
    CreateSemaphoreExW CreateWaitableTimerExW
    GetFileInformationByHandleEx SetFileInformationByHandle GetFinalPathNameByHandleA
    GetFinalPathNameByHandleW
    GetCurrentProcessorNumber GetThreadId GetProcessIdOfThread FlushProcessWriteBuffers
    SetThreadStackGuarantee AddVectoredContinueHandler RemoveVectoredContinueHandler
    QueryFullProcessImageNameA QueryFullProcessImageNameW GetSystemTimePreciseAsFileTime
    GetLocaleInfoEx LCMapStringEx CompareStringEx LocaleNameToLCID LCIDToLocaleName
    GetUserDefaultLocaleName)
# The msvcrt of Windows 2000 predates these.
set(missing_in_2000_msvcrt
    _aligned_malloc _aligned_free _aligned_realloc __iob_func ___lc_codepage_func
    ___mb_cur_max_func _vscprintf _vscwprintf _scprintf _time64 _localtime64 _gmtime64
    _mktime64)

function(reject text)
    if(NOT KEEP)
        file(REMOVE ${FILE})
    endif()
    message(FATAL_ERROR "${FILE}${text}")
endfunction()

execute_process(COMMAND ${TOOL} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${TOOL} -p ${FILE} failed")
endif()
string(REPLACE "," ";" expected "${EXPORTS}")
string(REPLACE "," ";" allowed "${IMPORTS}")
string(TOLOWER "${allowed}" allowed)

string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [A-Za-z_0-9@]+" rows "${dump}")
set(found)
foreach(row ${rows})
    string(REGEX REPLACE ".*\\] " "" sym "${row}")
    list(APPEND found ${sym})
endforeach()
foreach(sym ${expected})
    if(NOT sym IN_LIST found)
        reject(": expected export ${sym} is missing")
    endif()
endforeach()
foreach(sym ${found})
    if(NOT sym IN_LIST expected)
        reject(": unexpected export ${sym}")
    endif()
endforeach()

# The import tables in order: a "DLL Name:" row, then one row per function imported by name.
string(REGEX MATCHALL "\n\tDLL Name: [^\n]+|\n\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_0-9@?$]+" rows
    "${dump}")
set(too_new)
foreach(row ${rows})
    if(row MATCHES "DLL Name: (.+)")
        set(dll ${CMAKE_MATCH_1})
        string(TOLOWER "${dll}" lower)
        string(REGEX REPLACE "\\.(dll|drv)$" "" base "${lower}")
        if(NOT allowed)
            reject(": imports ${dll}, but it must import nothing")
        elseif(NOT base IN_LIST allowed)
            reject(": imports ${dll}, allowed are only: ${IMPORTS}")
        endif()
        continue()
    endif()
    string(REGEX REPLACE ".* " "" sym "${row}")
    if(sym IN_LIST missing_in_2000)
        list(APPEND too_new "${sym} from ${dll}, which Windows 2000 lacks")
    elseif(sym IN_LIST missing_in_2000_and_xp)
        list(APPEND too_new "${sym} from ${dll}, which Windows 2000 and XP lack")
    elseif(sym IN_LIST missing_in_2000_msvcrt AND base STREQUAL "msvcrt")
        list(APPEND too_new "${sym} from ${dll}, which the msvcrt of Windows 2000 lacks")
    endif()
endforeach()
if(too_new)
    list(JOIN too_new "\n  " too_new)
    reject(" imports functions that older systems lack:\n  ${too_new}")
endif()
