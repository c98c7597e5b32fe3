/* Resource and control numbers of the dialog; shared by the resource script
   and the C++ code. */
#ifndef BITMORA_RESOURCE_IDS_H
#define BITMORA_RESOURCE_IDS_H

#define IDD_MAIN 101
#define IDI_NUMBER 103
#define IDI_UK 108
#define IDI_RO 109

#define IDC_CANCEL 2
#define IDC_VALUE 1006
#define IDC_ZEROS 1008
#define IDC_ONES 1009
#define IDC_FIELD_15_8 1010
#define IDC_FIELD_7_0 1012
#define IDC_FIELD_31_16 1013
#define IDC_FIELD_63_32 1014
#define IDC_KIND_1 1015
#define IDC_KIND_2 1016
#define IDC_KIND_4 1017
#define IDC_KIND_8 1018
#define IDC_RANGE 1020
#define IDC_KIND_LABEL 1021
#define IDC_UK 1022
#define IDC_RO 1023
#define IDC_VALUE_FRAME 1025
#define IDC_REPRESENTATION_FRAME 1026
#define IDC_KIND_HEADING 1027
#define IDC_RANGE_LABEL 1028
#define IDC_LANGUAGE_CODE 1029
#define IDC_EXIT 30001
#define IDC_COMPLEMENT 30002

#endif
