/*
 * Finds a city's row by exact match, negating the table's longitude: a stored -13.5 matches 13.5.
 */
#include "city_table.h"

int32_t FindCityRow(float latitude, float longitude, float timeZone) {
    for (int32_t row = 0; row < CityTableRows; ++row) {
        const CityRow& city = CityTable[row];
        if (city.latitude == latitude && -city.longitude == longitude && city.timeZone == timeZone) return row;
    }
    return -1;
}
